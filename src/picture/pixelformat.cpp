#include "picture/pixelformat.h"

// std
#include <array>

namespace pictavo {

namespace {
// Nearest integer to numerator / denominator for non-negative values; the
// scales used here never fall exactly halfway.
constexpr int Nearest(int numerator, int denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

constexpr std::uint8_t Level(int value, int maximum)
{
    return static_cast<std::uint8_t>(Nearest(255 * value, maximum));
}

constexpr int Reduce(int component, int maximum)
{
    return Nearest(component * maximum, 255);
}

constexpr std::uint8_t kMarker8 = 0xC0;
constexpr std::uint16_t kMarker12 = 0x0FFF;
constexpr std::uint16_t kMarker16 = 0xE000;

Pixel Decode8(std::uint8_t c)
{
    if (c == kMarker8)
        return kTransparencyMarker;
    return {Level(c >> 5, 7), Level((c >> 2) & 7, 7), static_cast<std::uint8_t>(85 * (c & 3)), 0};
}

Pixel Decode12(std::uint16_t w)
{
    if (w == kMarker12)
        return kTransparencyMarker;
    return {static_cast<std::uint8_t>(17 * ((w >> 8) & 15)), static_cast<std::uint8_t>(17 * ((w >> 4) & 15)),
            static_cast<std::uint8_t>(17 * (w & 15)), 0};
}

Pixel Decode16(std::uint16_t w)
{
    if (w == kMarker16)
        return kTransparencyMarker;
    return {Level(w >> 11, 31), Level((w >> 5) & 63, 63), Level(w & 31, 31), 0};
}

constexpr std::uint32_t Packed(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
{
    return blue | (green << 8) | (red << 16) | (static_cast<std::uint32_t>(alpha) << 24);
}

constexpr std::uint32_t kPreparedMarker = Packed(kTransparencyMarker.b, kTransparencyMarker.g, kTransparencyMarker.r, 0);

constexpr std::uint8_t Blue(std::uint32_t prepared) { return prepared & 0xFF; }
constexpr std::uint8_t Green(std::uint32_t prepared) { return (prepared >> 8) & 0xFF; }
constexpr std::uint8_t Red(std::uint32_t prepared) { return (prepared >> 16) & 0xFF; }

bool IsPreparedMarker(std::uint32_t prepared)
{
    return (prepared & 0xFFFFFF) == kPreparedMarker;
}

std::uint16_t Word16(std::uint32_t prepared)
{
    if (IsPreparedMarker(prepared))
        return kMarker16;
    return static_cast<std::uint16_t>(Reduce(Red(prepared), 31) * 2048 + Reduce(Green(prepared), 63) * 32 +
                                      Reduce(Blue(prepared), 31));
}

std::uint8_t Byte8(std::uint32_t prepared)
{
    if (IsPreparedMarker(prepared))
        return kMarker8;
    return static_cast<std::uint8_t>(Reduce(Red(prepared), 7) * 32 + Reduce(Green(prepared), 7) * 4 +
                                     Reduce(Blue(prepared), 3));
}

int DepthFromDigit(char digit)
{
    switch (digit) {
    case '1': return 1;
    case '5': return 8;
    case '7': return 12;
    case '8': return 16;
    case 'A': return 24;
    default: return 0;
    }
}
} // namespace

TypeInfo TypeInfoFromText(const std::string& hexDigits)
{
    const std::string text = hexDigits.size() == 1 ? "0" + hexDigits : hexDigits;
    if (text.empty())
        return {};
    return {text.front() == '8', DepthFromDigit(text.back())};
}

TypeInfo TypeInfoFromCode(int typeCode)
{
    return TypeInfoFromText(HexText(static_cast<std::uint16_t>(typeCode)));
}

int StoredPixelBytes(int depth)
{
    switch (depth) {
    case 12:
    case 16: return 2;
    case 24: return 4;
    default: return 1;
    }
}

Pixel DecodePixel(int depth, const std::uint8_t* stored)
{
    switch (depth) {
    case 8: return Decode8(stored[0]);
    case 12: return Decode12(static_cast<std::uint16_t>(stored[0] | (stored[1] << 8)));
    case 16: return Decode16(static_cast<std::uint16_t>(stored[0] | (stored[1] << 8)));
    case 24: return {stored[2], stored[1], stored[0], stored[3]};
    default: return {};
    }
}

Pixel DecodeBitPixel(bool bit)
{
    const std::uint8_t level = bit ? 0 : 255;
    return {level, level, level, 0};
}

std::uint32_t PreparePixel(const Pixel& pixel, bool alphaFlag, int typeCode)
{
    const bool target24 = (typeCode & 0xF) == 0xA;
    if (alphaFlag) {
        if (target24)
            return Packed(pixel.b, pixel.g, pixel.r, pixel.a);
        return pixel.a < 127 ? kPreparedMarker : Packed(pixel.b, pixel.g, pixel.r, 0);
    }
    if (!target24)
        return Packed(pixel.b, pixel.g, pixel.r, 0);
    return IsTransparencyMarker(pixel) ? kPreparedMarker : Packed(pixel.b, pixel.g, pixel.r, 255);
}

int StorePreparedPixel(std::uint32_t prepared, int depth, std::uint8_t* out)
{
    switch (depth) {
    case 24:
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint8_t>(prepared >> (8 * i));
        return 4;
    case 16: {
        const std::uint16_t word = Word16(prepared);
        out[0] = static_cast<std::uint8_t>(word & 0xFF);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        return 2;
    }
    default:
        out[0] = Byte8(prepared);
        return 1;
    }
}

Bytes EncodePreparedPixel(std::uint32_t prepared, int depth)
{
    std::array<std::uint8_t, 4> stored{};
    const int count = StorePreparedPixel(prepared, depth, stored.data());
    return Bytes(reinterpret_cast<const char*>(stored.data()), static_cast<std::size_t>(count));
}

bool PreparedPixelIsBlack(std::uint32_t prepared)
{
    // (R + G + B) / 3 below 127, kept in whole numbers.
    return Red(prepared) + Green(prepared) + Blue(prepared) < 3 * 127;
}

} // namespace pictavo
