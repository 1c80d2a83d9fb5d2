#include "picture/pixelformat.h"

#include "foundations/hextext.h"

namespace pictavo {

namespace {
int DepthFromDigit(char digit)
{
    switch (digit) {
    case '1':
        return 1;
    case '5':
        return 8;
    case '7':
        return 12;
    case '8':
        return 16;
    case 'A':
        return 24;
    default:
        return 0;
    }
}
} // namespace

TypeInfo TypeInfoFromText(const std::string& hexDigits)
{
    const std::string text = hexDigits.size() == 1 ? "0" + hexDigits : hexDigits;
    if (text.empty())
        return {};
    return { text.front() == '8', DepthFromDigit(text.back()) };
}

TypeInfo TypeInfoFromCode(int typeCode)
{
    return TypeInfoFromText(HexText(static_cast<std::uint16_t>(typeCode)));
}

Bytes EncodePreparedPixel(std::uint32_t prepared, int depth)
{
    std::array<std::uint8_t, 4> stored {};
    const int count = StorePreparedPixel(prepared, depth, stored.data());
    return Bytes(reinterpret_cast<const char*>(stored.data()), static_cast<std::size_t>(count));
}

} // namespace pictavo
