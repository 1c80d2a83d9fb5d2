#pragma once
// The hex and number texts every file field is shown and typed as.

// std
#include <cstdint>
#include <string>
#include <string_view>

#include "foundations/bytestring.h"

namespace pictavo {

// 0..15 for a hex digit of either case, -1 for any other character.
[[nodiscard]] int HexDigitValue(char c);
[[nodiscard]] bool IsHexDigit(char c);

[[nodiscard]] std::string BytesToHex(std::string_view bytes, bool reversed);
[[nodiscard]] Bytes HexToBytes(std::string_view hex, bool reversed);
// Typed like a hexadecimal literal: values up to 0xFFFF are 16-bit signed,
// larger ones 32-bit signed.
[[nodiscard]] std::int32_t HexValue(std::string_view hex);
[[nodiscard]] std::string PadZeros(std::string text, int width, bool left);

// Upper-case hex digits without leading zeros ("0" for zero).
[[nodiscard]] std::string HexText(std::uint64_t value);
// Upper-case hex digits, zero-padded on the left to at least width digits.
[[nodiscard]] std::string HexText(std::uint64_t value, int width);

} // namespace pictavo
