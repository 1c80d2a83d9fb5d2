#pragma once
// The filter box over the picture list: which rows stay visible.

// std
#include <string_view>

#include "fullflash/pit.h"

namespace pictavo {

// Every word of the filter must fit the row: "replaced" (a marked row), a size
// such as "32x32", a number written "0x1F" (hexadecimal), or plain digits,
// which fit the row's number read as decimal or as hexadecimal, and its type
// code when there are at most two. An empty filter fits every row; a word of
// any other form fits none.
[[nodiscard]] bool RowMatchesFilter(const PictureRow& row, bool marked, std::string_view filter);

} // namespace pictavo
