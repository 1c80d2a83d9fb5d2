#pragma once
// The picture as every saved picture file (BMP and PNG) holds it. Inline: the
// writers ask for every pixel.

// std
#include <algorithm>

#include "picture/channelflags.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The size a saved file gives the buffer's picture: at most the grid's.
[[nodiscard]] inline int SavedWidth(const PictureBuffer& buffer)
{
    return std::clamp<int>(buffer.width, 0, kBufferColumns);
}

[[nodiscard]] inline int SavedHeight(const PictureBuffer& buffer)
{
    return std::clamp<int>(buffer.height, 0, kBufferRows);
}

// The alpha a file with alpha stores: pictures without alpha of their own
// mark transparency by the marker colour only.
[[nodiscard]] inline std::uint8_t SavedAlpha(const PictureBuffer& buffer, const Pixel& pixel)
{
    if (buffer.alpha)
        return pixel.a;
    return IsTransparencyMarker(pixel) ? 0 : 255;
}

[[nodiscard]] inline Pixel ChannelsOnly(Pixel pixel, const ChannelFlags& channels)
{
    if (!channels.red)
        pixel.r = 0;
    if (!channels.green)
        pixel.g = 0;
    if (!channels.blue)
        pixel.b = 0;
    if (!channels.alpha)
        pixel.a = 0;
    return pixel;
}

// Pixel (x, y) with its saved alpha; with any channel flag set only the
// chosen channels, the others zero.
[[nodiscard]] inline Pixel SavedPixel(const PictureBuffer& buffer, int x, int y, const ChannelFlags& channels)
{
    Pixel pixel = buffer.at(x, y);
    pixel.a = SavedAlpha(buffer, pixel);
    return channels.any() ? ChannelsOnly(pixel, channels) : pixel;
}

} // namespace pictavo
