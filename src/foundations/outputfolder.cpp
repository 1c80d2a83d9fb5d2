#include "foundations/outputfolder.h"

// std
#include <algorithm>

#include "foundations/fileio.h"
#include "foundations/pathtext.h"

namespace pictavo {

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(),
        [](char c) { return c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20; });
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
