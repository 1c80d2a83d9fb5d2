// The offset lines read back from a pending PNG patch, over any text.

// std
#include <cstdint>
#include <string_view>

#include "patching/patchtext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const pictavo::ByteRange& range : pictavo::PatchLineRanges(text))
        if (range.end <= range.begin || range.end - range.begin > 16)
            __builtin_trap();
    return 0;
}
