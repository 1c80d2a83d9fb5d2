/*
 * Builds a whole BMP file in memory, headers first and then the pixel rows. The overload that
 * takes a callback does all the layout; the one that takes a buffer only supplies the saved size
 * and a callback for the saved pixels. The file gets its final size at the start, so every later
 * write goes to a fixed place in it.
 */
#include "interchange/bmpwriter.h"

#include "interchange/savedpixels.h"

namespace pictavo {

namespace {
constexpr int kPixelDataOffset = 54;
constexpr int kInfoHeaderSize = 40;

int RowBytes(int width, bool withAlpha)
{
    const int bytes = width * (withAlpha ? 4 : 3);
    // The format wants rows in multiples of 4 bytes: 5 pixels at 24 bits take 15 bytes and are
    // stored in 16.
    return (bytes + 3) / 4 * 4;
}

void PutLittleEndian(Bytes& file, std::size_t offset, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        file[offset + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

Bytes BmpFileBytes(int width, int height, bool withAlpha, const std::function<Pixel(int x, int y)>& pixelAt)
{
    const int rowBytes = RowBytes(width, withAlpha);
    const std::size_t fileSize
        = kPixelDataOffset + static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
    // The zeros stand for what is not written below: the compression field (0 means uncompressed),
    // the high halves of the sizes and the padding at row ends.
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
    // The positive height in the header means bottom-up rows, so the last row goes first. rowStart
    // advances by the padded size, which steps over the padding.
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

Bytes BmpFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    return BmpFileBytes(SavedWidth(buffer), SavedHeight(buffer), withAlpha,
        [&](int x, int y) { return SavedPixel(buffer, x, y, channels); });
}

} // namespace pictavo
