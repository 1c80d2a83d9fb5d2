// Any bytes as a PNG read by libpng: a refusal or a picture whose pixel count
// matches its size, never a crash or a read outside the input.

// std
#include <cstdint>
#include <span>

#include "interchange/pngpixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const std::optional<PngPixels> png = ReadPngPixels(std::span(data, size));
    if (png
        && (png->width <= 0 || png->height <= 0 || png->width > kMaxPngSide || png->height > kMaxPngSide
            || png->pixels.size() != static_cast<std::size_t>(png->width) * static_cast<std::size_t>(png->height)))
        __builtin_trap();
    return 0;
}
