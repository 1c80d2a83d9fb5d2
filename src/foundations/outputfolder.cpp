/*
 * Joins a name to the folder only after the name has passed every check, so a refused name comes
 * back as nullopt and never as a path.
 */
#include "foundations/outputfolder.h"

// std
#include <algorithm>
#include <cctype>

#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr std::string_view kForbiddenCharacters = "/\\:<>\"|?*";

bool IsForbiddenCharacter(char c)
{
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative, hence
    // below 0x20, and be refused.
    return static_cast<unsigned char>(c) < 0x20 || kForbiddenCharacters.find(c) != std::string_view::npos;
}

std::string UpperCase(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

// Windows opens a device for these names, with any extension and in any case.
bool IsDeviceName(std::string_view name)
{
    // Only the text before the first dot counts: "con.tar.gz" gives "CON" and is a device name.
    const std::string stem = UpperCase(name.substr(0, name.find('.')));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    // The length test comes first so that stem[3] exists; "COM10" has five characters and passes
    // as a plain name.
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}
} // namespace

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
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
