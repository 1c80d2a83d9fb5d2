#pragma once
// Finds where two given bytes stand side by side. Two bytes in a row occur
// about 256 times more rarely than one in data that looks random, so a search
// for a marker that looks for a pair of its bytes stops far less often than
// one that looks for a single byte, and it compares many positions at once.

// std
#include <cstdint>

namespace pictavo {

// The first position p in [first, last) with p[0] == a and p[1] == b; last
// when there is none. The byte at last is read too, as the partner of a pair
// that starts just before it.
[[nodiscard]] const std::uint8_t* FindBytePair(
    const std::uint8_t* first, const std::uint8_t* last, std::uint8_t a, std::uint8_t b);

} // namespace pictavo
