#pragma once
// The BMP writer: the buffer's picture as an uncompressed 24-bit or 32-bit
// Windows bitmap, optionally with only some colour channels.

// std
#include <functional>

#include "foundations/bytestring.h"
#include "picture/channelflags.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The size a saved file gives the buffer's picture: at most the grid's.
[[nodiscard]] int SavedWidth(const PictureBuffer& buffer);
[[nodiscard]] int SavedHeight(const PictureBuffer& buffer);

// Pixel (x, y) as every saved picture file holds it: the alpha a 32-bit file
// stores, and with any channel flag set only the chosen channels, the others
// zero.
[[nodiscard]] Pixel SavedPixel(const PictureBuffer& buffer, int x, int y, const ChannelFlags& channels);

// The whole file. With any channel flag set, only the chosen channels are
// written and the others are zero.
[[nodiscard]] Bytes BmpFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels);

// A bottom-up BI_RGB bitmap of width x height pixels as pixelAt gives them;
// at 32 bits the pixel's a is written as the fourth byte.
[[nodiscard]] Bytes BmpFileBytes(
    int width, int height, bool withAlpha, const std::function<Pixel(int x, int y)>& pixelAt);

} // namespace pictavo
