#pragma once
// The BMP writer: the buffer's picture as an uncompressed 24-bit or 32-bit
// Windows bitmap, optionally with only some colour channels.

// std
#include <functional>

#include "foundations/bytestring.h"
#include "picture/channelflags.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The whole file. With any channel flag set, only the chosen channels are
// written and the others are zero.
[[nodiscard]] Bytes BmpFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels);

// A bottom-up BI_RGB bitmap of width x height pixels as pixelAt gives them;
// at 32 bits the pixel's a is written as the fourth byte.
[[nodiscard]] Bytes BmpFileBytes(
    int width, int height, bool withAlpha, const std::function<Pixel(int x, int y)>& pixelAt);

} // namespace pictavo
