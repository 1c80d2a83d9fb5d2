#pragma once
// File, folder and process helpers.

// std
#include <filesystem>
#include <string>
#include <vector>

#include "foundations/prompter.h"

namespace pictavo {

// True when the path is no regular file that can be opened for reading.
[[nodiscard]] bool FileMissing(const std::filesystem::path& path);

// The chosen folder's full path, empty on Cancel. flags 65: the resizable form
// with a new-folder button; 1: file-system folders only.
[[nodiscard]] std::string BrowseForFolder(Prompter& prompter, const std::string& title, int flags);

// Starts the program given as an argument vector (never through a shell) and
// waits until it ends. False when it could not be started.
[[nodiscard]] bool RunAndWait(const std::vector<std::string>& arguments);

// Starts a program without waiting for it; false when it could not be started.
bool StartDetached(const std::vector<std::string>& arguments);

// The folder text with the platform separator appended unless it ends in one.
[[nodiscard]] std::string WithTrailingSeparator(std::string folder);

// A dialog's answer cut after its last character whose code is 41 or more.
[[nodiscard]] std::string TrimDialogAnswer(std::string answer);

// Deletes the file when it exists; errors are ignored, the caller decides
// whether a file still standing matters.
void RemoveFile(const std::filesystem::path& path);

// The path as the program's texts hold it (UTF-8) and back.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);
[[nodiscard]] std::filesystem::path TextPath(const std::string& text);

} // namespace pictavo
