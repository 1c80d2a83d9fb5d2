#pragma once
// Starting other programs.

// std
#include <string>
#include <vector>

namespace pictavo {

// Starts the program given as an argument vector (never through a shell) and
// waits until it ends. False when it could not be started.
[[nodiscard]] bool RunAndWait(const std::vector<std::string>& arguments);

} // namespace pictavo
