#pragma once
// Byte strings and the hex and number conversions every file field goes through.

// std
#include <cstdint>
#include <string>
#include <string_view>

namespace pictavo {

// Byte strings and texts share one type: every byte value 0..255 survives
// a read, a comparison and a write unchanged.
using Bytes = std::string;

namespace bytes {
inline const Bytes b1(1, '\0');
inline const Bytes b2(2, '\0');
inline const Bytes b3(3, '\0');
inline const Bytes b4(4, '\0');
inline const Bytes b255(1, '\xFF');
inline const Bytes b16(16, '\xFF');
} // namespace bytes

[[nodiscard]] std::string BytesToHex(std::string_view bytes, bool reversed);
[[nodiscard]] Bytes HexToBytes(std::string_view hex, bool reversed);
// Typed like a hexadecimal literal: values up to 0xFFFF are 16-bit signed,
// larger ones 32-bit signed.
[[nodiscard]] std::int32_t HexValue(std::string_view hex);
// A file offset written in hex (a "PITadr" or "PICoffset" text): never
// negative, whatever its number of digits.
[[nodiscard]] std::int64_t HexOffset(std::string_view hex);
[[nodiscard]] std::uint32_t PointerOffset(std::string_view fourBytes);
[[nodiscard]] std::string ByteToBits(std::uint8_t value);
[[nodiscard]] std::int16_t BitsToValue(std::string_view bits);
[[nodiscard]] std::string NumberText(std::string_view decimal);
[[nodiscard]] std::string PadZeros(std::string text, int width, bool left);
[[nodiscard]] Bytes ZeroBytes(int count);

// Upper-case hex digits without leading zeros ("0" for zero).
[[nodiscard]] std::string HexText(std::uint64_t value);
// Upper-case hex digits, zero-padded on the left to at least width digits.
[[nodiscard]] std::string HexText(std::uint64_t value, int width);
// Little-endian unsigned value of up to eight bytes.
[[nodiscard]] std::uint64_t LittleEndian(std::string_view bytes);
// count bytes of value, least significant first.
[[nodiscard]] Bytes LittleEndianBytes(std::uint64_t value, int count);

} // namespace pictavo
