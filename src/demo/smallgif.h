#pragma once
// The demonstration's GIF files.

// std
#include <cstdint>
#include <vector>

#include "foundations/bytestring.h"

namespace pictavo {

// A GIF89a file of up to 128 colours, written without compression: every
// LZW code is one byte and a clear code comes before the code table grows.
[[nodiscard]] Bytes SmallGif(
    int width, int height, const std::vector<std::uint32_t>& paletteRgb, const std::vector<std::uint8_t>& indices);

} // namespace pictavo
