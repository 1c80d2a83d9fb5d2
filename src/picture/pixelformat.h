#pragma once
// Type codes and the conversions between one pixel and its stored form.

// std
#include <cstdint>
#include <string>

#include "foundations/basiccalculations.h"
#include "picture/picturebuffer.h"

namespace pictavo {

struct TypeInfo {
    bool compressed = false;
    int depth = 0; // 1, 8, 12, 16, 24; 0 when the last hex digit names none
};

// From the type code's hex text (upper case, one digit padded to two): first
// digit "8" means compressed, the last digit gives the depth.
[[nodiscard]] TypeInfo TypeInfoFromText(const std::string& hexDigits);
[[nodiscard]] TypeInfo TypeInfoFromCode(int typeCode);

// Bytes read per stored pixel at a depth (1 for 1 bit: packing is the
// stream's business).
[[nodiscard]] int StoredPixelBytes(int depth);

// One stored pixel of depth 8, 12, 16 or 24 from StoredPixelBytes(depth)
// bytes.
[[nodiscard]] Pixel DecodePixel(int depth, const std::uint8_t* stored);
// A 1-bit pixel: black for a set bit, white otherwise.
[[nodiscard]] Pixel DecodeBitPixel(bool bit);

// The four bytes blue, green, red, alpha a pixel becomes before encoding,
// packed with blue in the lowest byte.
[[nodiscard]] std::uint32_t PreparePixel(const Pixel& pixel, bool alphaFlag, int typeCode);
// Writes the stored bytes of a prepared pixel at the target's depth (8, 16 or
// 24) to out and returns how many were written (1, 2 or 4).
int StorePreparedPixel(std::uint32_t prepared, int depth, std::uint8_t* out);
[[nodiscard]] Bytes EncodePreparedPixel(std::uint32_t prepared, int depth);
// 1 bit: true for black.
[[nodiscard]] bool PreparedPixelIsBlack(std::uint32_t prepared);

} // namespace pictavo
