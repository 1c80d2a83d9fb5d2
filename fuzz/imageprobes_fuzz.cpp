// Any bytes as a BMP, GIF, JPEG or PNG header: every probe and the PNG chunk
// walk must stay inside the file and end.

// std
#include <cstdint>

#include "foundations/bytesource.h"
#include "interchange/imageprobes.h"
#include "interchange/pngcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const ByteSource file = ByteSource::fromBytes(Bytes(reinterpret_cast<const char*>(data), size));
    const ProbeResult bmp = ProbeBMP(file);
    const ProbeResult gif = ProbeGIF(file);
    const ProbeResult jpeg = ProbeJPEG(file);
    const PngInfo png = ReadPNG(file);
    // A height is never negative, a GIF table has at most 8 bits, JPEG sizes
    // are 16-bit, and the PNG walk makes at most two remarks.
    if (bmp.height < 0 || gif.bits > 8 || jpeg.width > 0xFFFF || png.remarks.size() > 2)
        __builtin_trap();
    return 0;
}
