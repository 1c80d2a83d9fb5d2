#include "picture/pixelformat.h"

namespace pictavo {

namespace {
// The depth the type code's last hex digit names; 0 for any other digit.
int DepthOfDigit(int digit)
{
    switch (digit) {
    case 0x1:
        return 1;
    case 0x5:
        return 8;
    case 0x7:
        return 12;
    case 0x8:
        return 16;
    case 0xA:
        return 24;
    default:
        return 0;
    }
}
} // namespace

TypeInfo TypeInfoFromCode(int typeCode)
{
    // The code as its 16 bits hold it: its leading hex digit 8 marks it
    // compressed, but a code of one digit has none (it reads as 0N).
    const auto code = static_cast<std::uint16_t>(typeCode);
    int leading = code;
    while (leading > 0xF)
        leading >>= 4;
    return { code > 0xF && leading == 0x8, DepthOfDigit(code & 0xF) };
}

Bytes EncodePreparedPixel(std::uint32_t prepared, int depth)
{
    std::array<std::uint8_t, 4> stored {};
    const int count = StorePreparedPixel(prepared, depth, stored.data());
    return Bytes(reinterpret_cast<const char*>(stored.data()), static_cast<std::size_t>(count));
}

} // namespace pictavo
