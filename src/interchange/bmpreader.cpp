/*
 * Reads the rows of a 32-bit BMP into a top-down pixel array, with size, row order and data offset
 * taken from the probe; the depth is not checked here, so the caller must.
 */
#include "interchange/bmpreader.h"

namespace pictavo {

std::vector<Pixel> ReadBmp32Pixels(const ByteSource& file, const ProbeResult& probe)
{
    const int width = probe.width;
    const int height = probe.height;
    // The probe passes on the header's full 32-bit sizes, so this bound has to come before the
    // allocation.
    if (width < 0 || height < 0 || width > kBufferColumns || height > kBufferRows)
        return {};
    std::vector<Pixel> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const std::int64_t rowBytes = 4 * static_cast<std::int64_t>(width);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file of 3 rows, the top row y = 0 is stored row 2.
        const int storedRow = probe.topDown ? y : height - 1 - y;
        const Bytes row = file.read(probe.pixelDataOffset + rowBytes * storedRow, rowBytes);
        for (int x = 0; x < width; ++x) {
            const auto* stored = reinterpret_cast<const std::uint8_t*>(row.data()) + 4 * static_cast<std::size_t>(x);
            pixels[PixelIndex(x, y, width)] = Pixel { stored[2], stored[1], stored[0], stored[3] };
        }
    }
    return pixels;
}

} // namespace pictavo
