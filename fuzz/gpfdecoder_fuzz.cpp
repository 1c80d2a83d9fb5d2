// Decodes arbitrary bytes as picture data. The last five bytes choose the
// picture: width (1 byte, 0..255), height (2 bytes, little-endian, signed),
// compressed (low bit) and the depth's type digit.

// std
#include <cstddef>
#include <cstdint>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    if (size < 5)
        return 0;
    const std::uint8_t* options = data + size - 5;
    const int width = options[0];
    const int height = static_cast<std::int16_t>(options[1] | (options[2] << 8));
    const bool compressed = (options[3] & 1) != 0;
    const int depth = TypeInfoFromCode(options[4]).depth;
    const ByteSource source = ByteSource::fromBytes(Bytes(reinterpret_cast<const char*>(data), size - 5));
    ByteCursor cursor(source);
    static PictureBuffer buffer;
    const DecodeStatus status = DecodePicture(buffer, 1, width, height, compressed, depth, cursor);
    if (status == DecodeStatus::Decoded && buffer.dataSize != static_cast<double>(cursor.position()))
        __builtin_trap();
    return 0;
}
