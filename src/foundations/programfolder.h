#pragma once
// Where the running program lies.

// std
#include <filesystem>

namespace pictavo {

// The folder of the running executable as the file system names it, in
// whatever bytes that name has; empty when the system does not tell.
[[nodiscard]] std::filesystem::path RunningProgramFolder();

} // namespace pictavo
