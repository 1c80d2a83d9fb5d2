// Reads arbitrary bytes as a GPF or GPF2 file: the header, the size check
// that refuses pictures larger than the picture buffer, and the decode; a
// file is cut short exactly when the decode of its picture ran past its end.

// std
#include <cstddef>
#include <cstdint>

#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "picture/pixelformat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const ByteSource source = ByteSource::fromBytes(Bytes(reinterpret_cast<const char*>(data), size));
    ByteCursor cursor(source);
    const auto header = ReadGpfHeader(cursor);
    if (!header || !GpfHeaderFitsBuffer(*header))
        return 0;
    const TypeInfo type = TypeInfoFromCode(header->typeCode);
    static PictureBuffer buffer;
    const DecodeStatus status
        = DecodePicture(buffer, header->number, header->width, header->height, type.compressed, type.depth, cursor);
    if (status == DecodeStatus::Decoded && cursor.passedEnd() != GpfFileCutShort(source))
        __builtin_trap();
    return 0;
}
