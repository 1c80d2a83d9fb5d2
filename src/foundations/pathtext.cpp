/*
 * Converts between paths and UTF-8 text and compares or completes such text without asking the
 * file system.
 */
#include "foundations/pathtext.h"

// std
#include <algorithm>
#include <cctype>

namespace pictavo {

bool HasExtension(std::string_view name, std::string_view extension)
{
    if (name.size() < extension.size())
        return false;
    // For "a.PNG" and ".png" the ending starts at 5 - 4 = 1; the length test above keeps this
    // subtraction from wrapping.
    const std::string_view ending = name.substr(name.size() - extension.size());
    return std::equal(ending.begin(), ending.end(), extension.begin(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::string WithTrailingSeparator(std::string folder)
{
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (folder.empty() || (folder.back() != separator && folder.back() != '/'))
        folder.push_back(separator);
    return folder;
}

std::string PathText(const std::filesystem::path& path)
{
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path TextPath(const std::string& text)
{
    // Going through u8string marks the bytes as UTF-8; a plain std::string would be read in the
    // system's code page on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace pictavo
