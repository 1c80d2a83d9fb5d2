#pragma once
// The short texts the window shows about where the person is: the status
// line's entry position and the filter's count.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// "Entry 7 of 32" for the selected row; empty while none is selected.
[[nodiscard]] std::string EntryPositionText(const Program& program);

// "5 of 32" rows match a filter; "No entry matches".
[[nodiscard]] std::string FilterCountText(const Program& program, std::size_t matching);

// A catalogue text with "%1" and "%2" in it, each replaced once.
[[nodiscard]] std::string Filled(const std::string& text, const std::string& first, const std::string& second = {});

} // namespace pictavo
