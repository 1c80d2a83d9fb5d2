#pragma once
// Paths as the program's texts hold them.

// std
#include <filesystem>
#include <string>
#include <string_view>

namespace pictavo {

// The folder text with the platform separator appended unless it ends in one.
[[nodiscard]] std::string WithTrailingSeparator(std::string folder);

// True when the name ends in the extension, letters compared without regard
// to case as Windows compares file names: "O.GPF" ends in ".gpf".
[[nodiscard]] bool HasExtension(std::string_view name, std::string_view extension);

// The path as the program's texts hold it (UTF-8) and back.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);
[[nodiscard]] std::filesystem::path TextPath(const std::string& text);

} // namespace pictavo
