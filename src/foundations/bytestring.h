#pragma once
// Byte strings and the little-endian numbers the fullflash stores in them.

// std
#include <cstdint>
#include <string>
#include <string_view>

namespace pictavo {

// Byte strings and texts share one type: every byte value 0..255 survives
// a read, a comparison and a write unchanged.
using Bytes = std::string;

[[nodiscard]] std::uint32_t PointerOffset(std::string_view fourBytes);
[[nodiscard]] Bytes ZeroBytes(int count);

// Little-endian unsigned value of up to eight bytes.
[[nodiscard]] std::uint64_t LittleEndian(std::string_view bytes);
// count bytes of value, least significant first.
[[nodiscard]] Bytes LittleEndianBytes(std::uint64_t value, int count);

} // namespace pictavo
