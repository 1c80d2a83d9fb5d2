#include "interchange/pngcodec.h"

// std
#include <algorithm>

namespace pictavo {

namespace {
const Bytes kSignature = "\x89PNG\r\n\x1A\n";

std::uint32_t BigEndian32(ByteCursor& file)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | file.next();
    return value;
}

void ReadHeaderChunk(ByteCursor& file, PngInfo& info)
{
    info.width = BigEndian32(file);
    info.height = BigEndian32(file);
    info.bitDepth = file.next();
    info.colourType = file.next();
    file.skip(3); // compression, filter and interlace methods
}

// The zlib header byte CMF: compression method in the low four bits, window
// size exponent in the high four.
void RemarkOnFirstImageData(std::uint8_t cmf, PngInfo& info)
{
    if ((cmf & 0x0F) == 8)
        info.remarks.push_back({ kDeflateRemark, MessageTone::Notice });
    if ((cmf >> 4) == 7)
        info.remarks.push_back({ kWindow32kRemark, MessageTone::Notice });
}
} // namespace

bool HasPngSignature(std::span<const std::uint8_t> file)
{
    return file.size() >= kSignature.size()
        && std::equal(kSignature.begin(), kSignature.end(), file.begin(),
            [](char expected, std::uint8_t byte) { return static_cast<std::uint8_t>(expected) == byte; });
}

PngInfo ReadPNG(const ByteSource& file)
{
    PngInfo info;
    ByteCursor cursor(file);
    if (cursor.take(8) != kSignature) {
        info.remarks.push_back({ kNotPngRemark, MessageTone::Stop });
        return info;
    }
    bool headerSeen = false;
    bool imageDataSeen = false;
    // Each chunk takes at least its twelve length, type and CRC bytes, so the
    // walk always moves forward and ends at the end of the file.
    while (!cursor.atEnd()) {
        const std::int64_t length = BigEndian32(cursor);
        const Bytes type = cursor.take(4);
        const std::int64_t dataStart = cursor.position();
        const std::int64_t chunkEnd = dataStart + length + 4; // past the CRC, which is not checked
        // A chunk cut off by the end of the file ends the walk, so meeting a
        // whole IEND means every chunk was whole.
        if (type == "IEND") {
            info.complete = chunkEnd <= file.size();
            break;
        }
        // Only the first header counts, as in libpng: its size is the one
        // the decoder allocates for, whatever a later one claims.
        if (type == "IHDR" && !headerSeen) {
            headerSeen = true;
            ReadHeaderChunk(cursor, info);
        } else if (type == "IDAT" && !imageDataSeen) {
            imageDataSeen = true;
            if (length > 0)
                RemarkOnFirstImageData(cursor.next(), info);
        }
        cursor.seek(chunkEnd);
    }
    return info;
}

} // namespace pictavo
