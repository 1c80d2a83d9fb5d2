#pragma once
// The picture data decoder and encoder: stored pixels, compressed in repeat
// and literal groups or not, to and from the picture buffer.

// std
#include <cstdint>

#include "foundations/bytesource.h"
#include "picture/picturebuffer.h"

namespace pictavo {

enum class DecodeStatus {
    Decoded, // the buffer's fields are set
    UnsupportedDepth, // nothing read, nothing changed
    TooLarge, // wider or higher than the grid: nothing read, nothing changed
    EmptySize, // no column or no row to place a pixel in: nothing read, nothing changed
};

// Decodes from the cursor's position onward and leaves the cursor after the
// last byte read. Reads past the end of the data yield zero bytes.
[[nodiscard]] DecodeStatus DecodePicture(
    PictureBuffer& buffer, std::int16_t number, int width, int height, bool compressed, int depth, ByteCursor& data);

// The picture data of the buffer's W x H picture for a type code of depth 1,
// 8, 12, 16 or 24, compressed or not; empty for a code of no depth. Pixels
// outside the grid read as zero.
[[nodiscard]] Bytes EncodePicture(const PictureBuffer& buffer, int width, int height, int typeCode, bool alphaFlag);

} // namespace pictavo
