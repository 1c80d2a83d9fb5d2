// The PNG name, the search for the old PNG's end and the block built from
// them, over any file name and any fullflash bytes. Input: the file name up
// to the first zero byte, then the fullflash; the new PNG's length is taken
// from the name's length so that blocks of every size are made.

// std
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "patching/pngpatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(data, 0, size);
    const std::size_t nameLength = zero ? static_cast<const std::uint8_t*>(zero) - data : size;
    const std::string name(text, nameLength);
    const std::size_t flashStart = std::min(size, nameLength + 1);
    const pictavo::ByteSource flash = pictavo::ByteSource::fromBytes(std::string(text + flashStart, size - flashStart));

    auto png = pictavo::ParsePngName(name);
    if (!png)
        return 0;
    png->offset %= flash.size() + 1;
    const auto end = pictavo::FindPngEnd(flash, png->offset);
    if (!end)
        return 0;
    const std::string newPng(name.size() * 7 % 600, '\x42');
    if (pictavo::PngFits(flash, png->offset, *end, static_cast<std::int64_t>(newPng.size())))
        (void)pictavo::PngBlock(flash, *png, *end, newPng);
    return 0;
}
