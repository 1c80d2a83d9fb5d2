#include "foundations/outputfolder.h"

// std
#include <algorithm>
#include <cctype>
#include <string>

#include "foundations/fileio.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
bool IsForbiddenCharacter(char c)
{
    static constexpr std::string_view kForbidden = "/\\:<>\"|?*";
    return kForbidden.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20;
}

// A file "CON.xml" would be the console on Windows: the write would seem to
// succeed and leave no file.
bool IsDeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
        [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}
} // namespace

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Windows drops a trailing dot or blank, so the file would get another
    // name than the one asked for.
    if (name.back() == '.' || name.back() == ' ')
        return false;
    return std::none_of(name.begin(), name.end(), IsForbiddenCharacter) && !IsDeviceName(name);
}

OutputFolder::OutputFolder(std::filesystem::path folder) : folder_(std::move(folder))
{
}

std::optional<std::filesystem::path> OutputFolder::fileNamed(std::string_view name) const
{
    if (!IsPlainFileName(name))
        return std::nullopt;
    return folder_ / TextPath(std::string(name));
}

} // namespace pictavo
