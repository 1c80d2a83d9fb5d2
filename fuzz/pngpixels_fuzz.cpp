// Any bytes as a PNG read by libpng under the loader's limit: a refusal or a
// picture within the limit whose pixel count matches its size, never a crash,
// a read outside the input or an allocation for a picture beyond the limit.

// std
#include <cstdint>
#include <span>

#include "interchange/pngpixels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const std::optional<PngPixels> png = ReadPngPixels(std::span(data, size), kLoadableSize);
    if (png
        && (png->width <= 0 || png->height <= 0 || !kLoadableSize.admits(png->width, png->height)
            || png->pixels.size() != static_cast<std::size_t>(png->width) * static_cast<std::size_t>(png->height)))
        __builtin_trap();
    return 0;
}
