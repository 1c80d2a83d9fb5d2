#pragma once
// The reader of 32-bit BMP files, which keeps the alpha that the general
// picture decoder would drop.

// std
#include <vector>

#include "foundations/bytesource.h"
#include "interchange/imageprobes.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The probe's width x height pixels, row 0 the top row, each made of the
// stored blue, green, red and alpha bytes; bytes past the end of the file read
// as zero. Empty when the size is negative or larger than the buffer.
[[nodiscard]] std::vector<Pixel> ReadBmp32Pixels(const ByteSource& file, const ProbeResult& probe);

// Where pixel (x, y) of a picture width pixels wide lies in the reader's result.
[[nodiscard]] inline std::size_t PixelIndex(int x, int y, int width)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
}

} // namespace pictavo
