/*
 * Converts between little-endian byte strings and unsigned numbers, and makes runs of zero bytes.
 */
#include "foundations/bytestring.h"

// std
#include <algorithm>

namespace pictavo {

std::uint32_t PointerOffset(std::string_view fourBytes)
{
    // The top four bits are dropped: a stored 0xA0123456 gives 0x00123456.
    return static_cast<std::uint32_t>(LittleEndian(fourBytes.substr(0, 4))) & 0x0FFFFFFFu;
}

Bytes ZeroBytes(int count)
{
    return Bytes(static_cast<std::size_t>(std::max(count, 0)), '\0');
}

std::uint64_t LittleEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    const std::size_t count = std::min<std::size_t>(bytes.size(), 8);
    // Starts at the most significant byte: 34 12 gives 0x12, then 0x1234. The unsigned cast
    // prevents sign extension.
    for (std::size_t i = count; i > 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i - 1]);
    return value;
}

Bytes LittleEndianBytes(std::uint64_t value, int count)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        value >>= 8;
    }
    return bytes;
}

} // namespace pictavo
