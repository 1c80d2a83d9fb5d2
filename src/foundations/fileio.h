#pragma once
// Probing and removing files.

// std
#include <filesystem>

namespace pictavo {

// True when the path is no regular file that can be opened for reading.
[[nodiscard]] bool FileMissing(const std::filesystem::path& path);

// Deletes the file when it exists; errors are ignored, the caller decides
// whether a file still standing matters.
void RemoveFile(const std::filesystem::path& path);

} // namespace pictavo
