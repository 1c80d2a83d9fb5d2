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

bool IsFrameHeader(std::uint8_t first, std::uint8_t second)
{
    return first == 0xFF && (second == 0xC0 || second == 0xC2);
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
    return result;
}

ProbeResult ProbeJPEG(const ByteSource& file)
{
    ProbeResult result;
    ByteCursor cursor(file, 2);
    // Every step takes at least the four marker and length bytes, so the walk
    // always moves forward and ends at the end of the file.
    while (!cursor.atEnd()) {
        const std::uint8_t first = cursor.next();
        const std::uint8_t second = cursor.next();
        const auto length = static_cast<std::int16_t>(BigEndian16(cursor));
        if (IsFrameHeader(first, second)) {
            cursor.skip(1); // sample precision
            result.height = BigEndian16(cursor);
            result.width = BigEndian16(cursor);
            if (length > 7)
                cursor.skip(length - 7);
        } else if (length > 2) {
            cursor.skip(length - 2);
        }
    }
    return result;
}

} // namespace pictavo
