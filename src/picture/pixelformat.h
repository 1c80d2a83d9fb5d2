#pragma once
// Type codes and the conversions between one pixel and its stored form. The
// per-pixel conversions are inline: the decoder and encoder call them once
// for every pixel of a picture.

// std
#include <array>
#include <cstdint>
#include <string>

#include "foundations/bytestring.h"
#include "picture/picturebuffer.h"

namespace pictavo {

struct TypeInfo {
    bool compressed = false;
    int depth = 0; // 1, 8, 12, 16, 24; 0 when the last hex digit names none
};

// The type code as hex digits (one digit read as two, 0N): a leading digit 8
// means compressed, the last digit gives the depth.
[[nodiscard]] TypeInfo TypeInfoFromCode(int typeCode);

// Bytes read per stored pixel at a depth (1 for 1 bit: packing is the
// stream's business).
[[nodiscard]] constexpr int StoredPixelBytes(int depth)
{
    return depth == 24 ? 4 : depth == 12 || depth == 16 ? 2 : 1;
}

namespace pixelformat_detail {

// Nearest integer to numerator / denominator for non-negative values; the
// scales used here never fall exactly halfway.
constexpr int Nearest(int numerator, int denominator)
{
    return (2 * numerator + denominator) / (2 * denominator);
}

// The 8-bit levels of a field of maximum value Maximum: nearest(255 * v / Maximum).
template <int Maximum> constexpr std::array<std::uint8_t, Maximum + 1> Levels()
{
    std::array<std::uint8_t, Maximum + 1> levels {};
    for (int v = 0; v <= Maximum; ++v)
        levels[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(Nearest(255 * v, Maximum));
    return levels;
}

inline constexpr auto kLevels3 = Levels<7>();
inline constexpr auto kLevels5 = Levels<31>();
inline constexpr auto kLevels6 = Levels<63>();

inline constexpr std::uint8_t kMarker8 = 0xC0;
inline constexpr std::uint16_t kMarker12 = 0x0FFF;
inline constexpr std::uint16_t kMarker16 = 0xE000;
// White at 12 bits would be the marker's word: its ignored top bits tell it apart.
inline constexpr std::uint16_t kWhite12 = 0xFFFF;

constexpr std::uint32_t Packed(std::uint8_t blue, std::uint8_t green, std::uint8_t red, std::uint8_t alpha)
{
    return blue | (green << 8) | (red << 16) | (static_cast<std::uint32_t>(alpha) << 24);
}

inline constexpr std::uint32_t kPreparedMarker
    = Packed(kTransparencyMarker.b, kTransparencyMarker.g, kTransparencyMarker.r, 0);

constexpr std::uint8_t Blue(std::uint32_t prepared)
{
    return prepared & 0xFF;
}
constexpr std::uint8_t Green(std::uint32_t prepared)
{
    return (prepared >> 8) & 0xFF;
}
constexpr std::uint8_t Red(std::uint32_t prepared)
{
    return (prepared >> 16) & 0xFF;
}

constexpr bool IsPreparedMarker(std::uint32_t prepared)
{
    return (prepared & 0xFFFFFF) == kPreparedMarker;
}

// nearest(component * Maximum / 255) for every component value.
template <int Maximum> constexpr std::array<std::uint8_t, 256> Reductions()
{
    std::array<std::uint8_t, 256> reductions {};
    for (int c = 0; c < 256; ++c)
        reductions[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(Nearest(c * Maximum, 255));
    return reductions;
}

inline constexpr auto kReduce2 = Reductions<3>();
inline constexpr auto kReduce3 = Reductions<7>();
inline constexpr auto kReduce4 = Reductions<15>();
inline constexpr auto kReduce5 = Reductions<31>();
inline constexpr auto kReduce6 = Reductions<63>();

// The pixel at the sixteen levels a 12-bit word holds. The marker's levels
// are none of them, so a reduced pixel never turns into the marker.
constexpr std::uint32_t AtTwelveBitLevels(const Pixel& pixel)
{
    const auto level = [](std::uint8_t component) { return static_cast<std::uint8_t>(17 * kReduce4[component]); };
    return Packed(level(pixel.b), level(pixel.g), level(pixel.r), 0);
}

} // namespace pixelformat_detail

// One stored pixel of depth 8, 12, 16 or 24 from StoredPixelBytes(depth)
// bytes.
[[nodiscard]] inline Pixel DecodePixel(int depth, const std::uint8_t* stored)
{
    using namespace pixelformat_detail;
    switch (depth) {
    case 8: {
        const std::uint8_t c = stored[0];
        if (c == kMarker8)
            return kTransparencyMarker;
        return { kLevels3[c >> 5], kLevels3[(c >> 2) & 7], static_cast<std::uint8_t>(85 * (c & 3)), 0 };
    }
    case 12: {
        const int w = stored[0] | (stored[1] << 8);
        if (w == kMarker12)
            return kTransparencyMarker;
        return { static_cast<std::uint8_t>(17 * ((w >> 8) & 15)), static_cast<std::uint8_t>(17 * ((w >> 4) & 15)),
            static_cast<std::uint8_t>(17 * (w & 15)), 0 };
    }
    case 16: {
        const int w = stored[0] | (stored[1] << 8);
        if (w == kMarker16)
            return kTransparencyMarker;
        return { kLevels5[w >> 11], kLevels6[(w >> 5) & 63], kLevels5[w & 31], 0 };
    }
    case 24:
        return { stored[2], stored[1], stored[0], stored[3] };
    default:
        return {};
    }
}

// A 1-bit pixel: black for a set bit, white otherwise.
[[nodiscard]] constexpr Pixel DecodeBitPixel(bool bit)
{
    const std::uint8_t level = bit ? 0 : 255;
    return { level, level, level, 0 };
}

// The four bytes blue, green, red, alpha a pixel becomes before encoding,
// packed with blue in the lowest byte. For a 12-bit target the colours are
// already at the stored levels, so pixels that store alike compare alike and
// share a repeat group.
[[nodiscard]] inline std::uint32_t PreparePixel(const Pixel& pixel, bool alphaFlag, int typeCode)
{
    using namespace pixelformat_detail;
    const bool target24 = (typeCode & 0xF) == 0xA;
    const bool target12 = (typeCode & 0xF) == 0x7;
    if (alphaFlag) {
        if (target24)
            return Packed(pixel.b, pixel.g, pixel.r, pixel.a);
        if (pixel.a < 127)
            return kPreparedMarker;
        return target12 ? AtTwelveBitLevels(pixel) : Packed(pixel.b, pixel.g, pixel.r, 0);
    }
    if (target12)
        return IsTransparencyMarker(pixel) ? kPreparedMarker : AtTwelveBitLevels(pixel);
    if (!target24)
        return Packed(pixel.b, pixel.g, pixel.r, 0);
    return IsTransparencyMarker(pixel) ? kPreparedMarker : Packed(pixel.b, pixel.g, pixel.r, 255);
}

// Writes the stored bytes of a prepared pixel at the target's depth (8, 12, 16
// or 24) to out and returns how many were written (1, 2 or 4).
inline int StorePreparedPixel(std::uint32_t prepared, int depth, std::uint8_t* out)
{
    using namespace pixelformat_detail;
    switch (depth) {
    case 24:
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint8_t>(prepared >> (8 * i));
        return 4;
    case 12: {
        int word = kMarker12;
        if (!IsPreparedMarker(prepared)) {
            word = kReduce4[Red(prepared)] << 8 | kReduce4[Green(prepared)] << 4 | kReduce4[Blue(prepared)];
            if (word == kMarker12)
                word = kWhite12;
        }
        out[0] = static_cast<std::uint8_t>(word & 0xFF);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        return 2;
    }
    case 16: {
        const int word = IsPreparedMarker(prepared)
            ? kMarker16
            : kReduce5[Red(prepared)] << 11 | kReduce6[Green(prepared)] << 5 | kReduce5[Blue(prepared)];
        out[0] = static_cast<std::uint8_t>(word & 0xFF);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        return 2;
    }
    default:
        out[0] = IsPreparedMarker(prepared) ? kMarker8
                                            : static_cast<std::uint8_t>(kReduce3[Red(prepared)] << 5
                                                | kReduce3[Green(prepared)] << 2 | kReduce2[Blue(prepared)]);
        return 1;
    }
}

[[nodiscard]] Bytes EncodePreparedPixel(std::uint32_t prepared, int depth);

// 1 bit: true for black, when (R + G + B) / 3 is below 127.
[[nodiscard]] constexpr bool PreparedPixelIsBlack(std::uint32_t prepared)
{
    using namespace pixelformat_detail;
    return Red(prepared) + Green(prepared) + Blue(prepared) < 3 * 127;
}

} // namespace pictavo
