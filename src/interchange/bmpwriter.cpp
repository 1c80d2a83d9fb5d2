#include "interchange/bmpwriter.h"

// std
#include <algorithm>

namespace pictavo {

namespace {
constexpr int kPixelDataOffset = 54;
constexpr int kInfoHeaderSize = 40;

int RowBytes(int width, bool withAlpha)
{
    const int bytes = width * (withAlpha ? 4 : 3);
    return (bytes + 3) / 4 * 4;
}

void PutLittleEndian(Bytes& file, std::size_t offset, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        file[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The alpha byte of a 32-bit file: pictures without alpha of their own mark
// transparency by the marker colour only.
std::uint8_t AlphaByte(const PictureBuffer& buffer, const Pixel& pixel)
{
    if (buffer.alpha)
        return pixel.a;
    return IsTransparencyMarker(pixel) ? 0 : 255;
}

Pixel ChannelsOnly(Pixel pixel, const ChannelFlags& channels)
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
} // namespace

Bytes BmpFileBytes(int width, int height, bool withAlpha, const std::function<Pixel(int x, int y)>& pixelAt)
{
    const int rowBytes = RowBytes(width, withAlpha);
    const std::size_t fileSize
        = kPixelDataOffset + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
    Bytes file(fileSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    PutLittleEndian(file, 2, static_cast<std::uint32_t>(fileSize), 4);
    PutLittleEndian(file, 10, kPixelDataOffset, 4);
    PutLittleEndian(file, 14, kInfoHeaderSize, 4);
    // Only the low halves of the sizes: no picture here is wider or taller
    // than 65535.
    PutLittleEndian(file, 18, static_cast<std::uint32_t>(width), 2);
    PutLittleEndian(file, 22, static_cast<std::uint32_t>(height), 2);
    PutLittleEndian(file, 26, 1, 2);
    PutLittleEndian(file, 28, withAlpha ? 32 : 24, 2);
    PutLittleEndian(file, 34, static_cast<std::uint32_t>(fileSize - kPixelDataOffset), 4);

    std::size_t rowStart = kPixelDataOffset;
    for (int y = height - 1; y >= 0; --y, rowStart += static_cast<std::size_t>(rowBytes)) {
        std::size_t at = rowStart;
        for (int x = 0; x < width; ++x) {
            const Pixel pixel = pixelAt(x, y);
            file[at++] = static_cast<char>(pixel.b);
            file[at++] = static_cast<char>(pixel.g);
            file[at++] = static_cast<char>(pixel.r);
            if (withAlpha)
                file[at++] = static_cast<char>(pixel.a);
        }
    }
    return file;
}

int SavedWidth(const PictureBuffer& buffer)
{
    return std::clamp<int>(buffer.width, 0, kBufferColumns);
}

int SavedHeight(const PictureBuffer& buffer)
{
    return std::clamp<int>(buffer.height, 0, kBufferRows);
}

Pixel SavedPixel(const PictureBuffer& buffer, int x, int y, const ChannelFlags& channels)
{
    Pixel pixel = buffer.at(x, y);
    pixel.a = AlphaByte(buffer, pixel);
    return channels.any() ? ChannelsOnly(pixel, channels) : pixel;
}

Bytes BmpFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    return BmpFileBytes(SavedWidth(buffer), SavedHeight(buffer), withAlpha,
        [&](int x, int y) { return SavedPixel(buffer, x, y, channels); });
}

} // namespace pictavo
