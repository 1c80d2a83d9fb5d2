#pragma once
// Reading, writing and removing whole files.

// std
#include <filesystem>
#include <string_view>

namespace pictavo {

// True when the file cannot be opened for reading (absent, a folder, refused).
[[nodiscard]] bool FileMissing(const std::filesystem::path& path);

// Deletes the file when it exists; errors are ignored, the caller decides
// whether a file still standing matters.
void RemoveFile(const std::filesystem::path& path);

// Writes bytes as the whole content of a file; false when that fails.
[[nodiscard]] bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace pictavo
