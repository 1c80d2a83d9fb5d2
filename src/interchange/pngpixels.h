#pragma once
// PNG pixels read with libpng, so that a pixel made transparent by a tRNS
// chunk keeps the colour the file stores for it (Qt's reader gives such pixels
// as transparent black, and a save without alpha would paint them black).

// std
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "interchange/sizelimit.h"
#include "picture/picturebuffer.h"

namespace pictavo {

struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // row by row from the top, 8 bits per component, alpha 255 where opaque

    [[nodiscard]] const Pixel& at(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// Every colour type and depth as 8-bit RGBA: palettes and grey expanded,
// 16-bit samples scaled with rounding, no gamma applied. nullopt for a file
// libpng refuses (a bad signature, a broken chunk, data cut short) and for a
// picture the limit does not admit, refused at its header.
[[nodiscard]] std::optional<PngPixels> ReadPngPixels(std::span<const std::uint8_t> file, SizeLimit limit);

} // namespace pictavo
