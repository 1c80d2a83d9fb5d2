#pragma once
// Outside picture files built in code: BMPs of every depth, GIFs, and PNG
// chunk streams, so loader and probe tests need no binary fixtures.

// std
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/bytestring.h"

namespace pictavo::test {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// A BI_RGB bitmap of width x height, pixel (x, y) = pixels[x + width * y].
// 1, 4 and 8 bits use a palette of the distinct colours (at most 2, 16, 256);
// 16 bits is 5-5-5; 32 bits stores alpha. A negative height stores the rows
// top-down.
[[nodiscard]] Bytes BuildBmp(int bits, int width, int height, const std::vector<Rgba>& pixels);

// A GIF of the given version ("87a" or "89a") with a global palette of at
// most four colours; pixels are palette indices.
[[nodiscard]] Bytes BuildGif(const std::string& version, int width, int height, const std::vector<Rgba>& palette,
    const std::vector<int>& indices);

// One PNG chunk with its length and CRC.
[[nodiscard]] Bytes PngChunk(const std::string& type, const Bytes& data);
[[nodiscard]] Bytes PngSignature();
[[nodiscard]] Bytes IhdrData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType);

} // namespace pictavo::test
