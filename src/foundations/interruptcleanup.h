#pragma once
// What an interrupted process must not leave behind. When SIGINT or SIGTERM
// ends the process (Ctrl-C, a kill), the files and folders listed here are
// removed first, by a handler that does only what a signal handler may, and
// the signal then ends the process as it would have without one. The
// handlers are installed with the first entry, over the default action only:
// a signal the process was started to ignore stays ignored.

// std
#include <filesystem>

namespace pictavo {

// A place in the list; kNoEntry when the list was full or the path too long,
// or on a system without these signals.
using InterruptEntry = int;
inline constexpr InterruptEntry kNoEntry = -1;

// The file is unlinked at an interrupt.
[[nodiscard]] InterruptEntry RemoveOnInterrupt(const std::filesystem::path& file);
// The folder's entries (files, and folders that are empty) and the folder
// itself are removed at an interrupt.
[[nodiscard]] InterruptEntry EmptyOnInterrupt(const std::filesystem::path& folder);
// Takes the entry off the list; kNoEntry is ignored.
void ForgetOnInterrupt(InterruptEntry entry);

} // namespace pictavo
