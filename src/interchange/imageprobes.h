#pragma once
// Header probes of outside pictures: what size and depth a BMP, GIF or JPEG
// file claims before anything is decoded.

// std
#include <cstdint>

#include "foundations/bytesource.h"

namespace pictavo {

struct ProbeResult {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::int64_t pixelDataOffset = 0; // BMP only
    bool topDown = false; // BMP only: a negative height, rows stored from the top
};

// Width and height are the full 32-bit fields, so a huge picture can never
// pass for a small one; a negative height gives its size and topDown.
[[nodiscard]] ProbeResult ProbeBMP(const ByteSource& file);
// False when an uncompressed bitmap's rows end past the end of the file;
// compressed ones are left to their decoder, which tells the end by the codes.
[[nodiscard]] bool BmpPixelDataComplete(const ByteSource& file, const ProbeResult& probe);
// The screen's size, widened to the largest frame the file's image
// descriptors declare.
[[nodiscard]] ProbeResult ProbeGIF(const ByteSource& file);
// The size of the first frame header before the image data, as the decoder
// reads it; 0 x 0 without one. bits stays 0: the loader decides the depth.
[[nodiscard]] ProbeResult ProbeJPEG(const ByteSource& file);

} // namespace pictavo
