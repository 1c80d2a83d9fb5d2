// Any bytes as a 32-bit BMP: the reader must keep to the buffer's size and
// read only through the bounded source.

// std
#include <cstdint>

#include "foundations/bytesource.h"
#include "interchange/bmpreader.h"
#include "interchange/imageprobes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const ByteSource file = ByteSource::fromBytes(Bytes(reinterpret_cast<const char*>(data), size));
    const ProbeResult probe = ProbeBMP(file);
    const std::vector<Pixel> pixels = ReadBmp32Pixels(file, probe);
    if (pixels.size() > static_cast<std::size_t>(kBufferColumns) * kBufferRows)
        __builtin_trap();
    return 0;
}
