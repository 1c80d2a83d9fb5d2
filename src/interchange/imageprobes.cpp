#include "interchange/imageprobes.h"

// std
#include <algorithm>

#include "foundations/bytestring.h"

namespace pictavo {

namespace {
std::int32_t SignedLittleEndian32(const ByteSource& file, std::int64_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(LittleEndian(file.read(offset, 4))));
}

int BigEndian16(ByteCursor& file)
{
    const int high = file.next();
    return high * 256 + file.next();
}

// SOF0 to SOF15 but for DHT (C4), JPG (C8) and DAC (CC), which share the range.
bool IsFrameHeader(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM, RST0 to RST7, SOI.
bool HasNoLength(std::uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
}

constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kEndOfImage = 0xD9;

// The next marker as the JPEG decoder finds it: bytes before an 0xFF are
// skipped, and so are the 0xFF fill bytes before the marker code; 0 at the
// end of the file.
std::uint8_t NextMarker(ByteCursor& file)
{
    while (!file.atEnd() && file.next() != 0xFF) { }
    std::uint8_t marker = 0xFF;
    while (marker == 0xFF && !file.atEnd())
        marker = file.next();
    return marker == 0xFF ? 0 : marker;
}

struct GifBlock {
    static constexpr std::uint8_t kExtension = 0x21;
    static constexpr std::uint8_t kImage = 0x2C;
};

// Past a chain of data sub-blocks, each a length byte and that many bytes,
// up to the zero length that ends it.
void SkipSubBlocks(ByteCursor& file)
{
    for (std::uint8_t length = file.next(); length != 0 && !file.atEnd(); length = file.next())
        file.skip(length);
}

void SkipColourTable(ByteCursor& file, std::uint8_t packed)
{
    if ((packed & 0x80) != 0)
        file.skip(std::int64_t { 3 } * (2 << (packed & 7)));
}

// Each frame's descriptor widens the size to its own: a frame larger than the
// screen costs its own size to decode.
void WidenToFrames(ByteCursor& file, ProbeResult& result)
{
    while (!file.atEnd()) {
        const std::uint8_t block = file.next();
        if (block == GifBlock::kExtension) {
            file.skip(1); // label
            SkipSubBlocks(file);
        } else if (block == GifBlock::kImage) {
            file.skip(4); // left and top
            result.width = std::max(result.width, static_cast<int>(LittleEndian(file.take(2))));
            result.height = std::max(result.height, static_cast<int>(LittleEndian(file.take(2))));
            SkipColourTable(file, file.next());
            file.skip(1); // LZW code size
            SkipSubBlocks(file);
        } else {
            return; // the trailer, or bytes no decoder reads on from
        }
    }
}
} // namespace

ProbeResult ProbeBMP(const ByteSource& file)
{
    ProbeResult result;
    result.pixelDataOffset = static_cast<std::uint32_t>(LittleEndian(file.read(10, 4)));
    result.width = SignedLittleEndian32(file, 18);
    const std::int32_t height = SignedLittleEndian32(file, 22);
    result.topDown = height < 0;
    const std::int64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    result.height = static_cast<int>(std::min<std::int64_t>(rows, INT32_MAX));
    result.bits = file.at(28);
    return result;
}

bool BmpPixelDataComplete(const ByteSource& file, const ProbeResult& probe)
{
    constexpr std::uint64_t kUncompressed = 0;
    constexpr std::uint64_t kBitFields = 3;
    constexpr std::uint64_t kAlphaBitFields = 6;
    const std::uint64_t compression = LittleEndian(file.read(30, 4));
    if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields)
        return true;
    if (probe.width <= 0 || probe.height <= 0 || probe.bits <= 0)
        return true;
    // Every row is padded to whole 32-bit words. Rows are counted against
    // the bytes there are: rows x row size overflows for huge headers.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(probe.width) * probe.bits + 31) / 32 * 4;
    const std::int64_t available = file.size() - static_cast<std::int64_t>(probe.pixelDataOffset);
    return available >= 0 && probe.height <= available / rowBytes;
}

ProbeResult ProbeGIF(const ByteSource& file)
{
    ProbeResult result;
    result.width = static_cast<int>(LittleEndian(file.read(6, 2)));
    result.height = static_cast<int>(LittleEndian(file.read(8, 2)));
    result.bits = (file.at(10) & 7) + 1;
    ByteCursor cursor(file, 10);
    const std::uint8_t packed = cursor.next();
    cursor.skip(2); // background colour and aspect ratio
    SkipColourTable(cursor, packed);
    WidenToFrames(cursor, result);
    return result;
}

ProbeResult ProbeJPEG(const ByteSource& file)
{
    ProbeResult result;
    ByteCursor cursor(file, 2);
    // Every step takes at least the marker's two bytes, so the walk always
    // moves forward and ends at the end of the file. The first frame header
    // is the one the decoder takes; image data or the end of the image
    // before one leave the size 0 x 0.
    while (!cursor.atEnd()) {
        const std::uint8_t marker = NextMarker(cursor);
        if (marker == 0 || marker == kStartOfScan || marker == kEndOfImage)
            break;
        if (HasNoLength(marker))
            continue;
        const int length = BigEndian16(cursor);
        if (length < 2)
            break; // the decoder refuses such a length
        if (IsFrameHeader(marker)) {
            cursor.skip(1); // sample precision
            result.height = BigEndian16(cursor);
            result.width = BigEndian16(cursor);
            break;
        }
        cursor.skip(length - 2);
    }
    return result;
}

} // namespace pictavo
