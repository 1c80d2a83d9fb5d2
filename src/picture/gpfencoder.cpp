// Encoding the picture buffer into stored picture data, byte for byte as the
// decoder reads it back.

// std
#include <array>
#include <vector>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

constexpr int kLongestGroup = 127;

// The prepared pixels of the W x H picture in row order; pixels outside the
// grid (a size no decode could have produced) read as zero.
std::vector<std::uint32_t> PreparedPixels(const PictureBuffer& buffer, int width, int height, int typeCode,
                                          bool alphaFlag)
{
    std::vector<std::uint32_t> prepared;
    if (width <= 0 || height <= 0)
        return prepared;
    prepared.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            prepared.push_back(
                PreparePixel(PictureBuffer::inGrid(x, y) ? buffer.at(x, y) : Pixel{}, alphaFlag, typeCode));
    return prepared;
}

class GroupWriter {
public:
    GroupWriter(Bytes& out, int depth) : out_(out), depth_(depth) {}

    void repeat(std::uint32_t pixel, int count)
    {
        out_ += static_cast<char>(count);
        append(pixel);
    }

    void literal(const std::vector<std::uint32_t>& pixels)
    {
        out_ += static_cast<char>(256 - static_cast<int>(pixels.size()));
        for (const std::uint32_t pixel : pixels)
            append(pixel);
    }

private:
    void append(std::uint32_t pixel)
    {
        std::array<std::uint8_t, 4> stored{};
        const int count = StorePreparedPixel(pixel, depth_, stored.data());
        out_.append(reinterpret_cast<const char*>(stored.data()), static_cast<std::size_t>(count));
    }

    Bytes& out_;
    int depth_;
};

// Repeat groups of 2 to 127 equal pixels and literal groups of 1 to 127; two
// equal neighbours always end a literal list.
Bytes EncodeGroups(const std::vector<std::uint32_t>& pixels, int depth)
{
    Bytes out;
    if (pixels.empty())
        return out;
    out.reserve(pixels.size() * static_cast<std::size_t>(StoredPixelBytes(depth)) + pixels.size() / 64 + 2);
    GroupWriter writer(out, depth);
    std::vector<std::uint32_t> literal;
    literal.reserve(kLongestGroup);
    std::uint32_t pending = pixels[0];
    int repeats = 1;
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint32_t current = pixels[i];
        if (current == pending) {
            if (!literal.empty()) {
                writer.literal(literal);
                literal.clear();
            }
            if (++repeats == kLongestGroup) {
                writer.repeat(pending, repeats);
                if (++i == pixels.size())
                    return out;
                pending = pixels[i];
                repeats = 1;
            }
        } else if (repeats > 1) {
            writer.repeat(pending, repeats);
            pending = current;
            repeats = 1;
        } else {
            literal.push_back(pending);
            pending = current;
            if (literal.size() == kLongestGroup) {
                writer.literal(literal);
                literal.clear();
            }
        }
    }
    if (repeats == 1) {
        literal.push_back(pending);
        writer.literal(literal);
    } else {
        if (!literal.empty())
            writer.literal(literal);
        writer.repeat(pending, repeats);
    }
    return out;
}

Bytes EncodeStored(const std::vector<std::uint32_t>& pixels, int depth)
{
    Bytes out(pixels.size() * static_cast<std::size_t>(StoredPixelBytes(depth)), '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    for (const std::uint32_t pixel : pixels)
        at += StorePreparedPixel(pixel, depth, at);
    return out;
}

// Eight pixels a byte, the first as bit 7; each row starts on a new byte and
// the unused bits of its last byte are 1 (black).
Bytes EncodeBits(const std::vector<std::uint32_t>& pixels, int width, int height)
{
    Bytes out;
    if (pixels.empty())
        return out;
    out.reserve(static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height));
    std::size_t index = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; x += 8) {
            int byte = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const bool black = x + bit >= width || PreparedPixelIsBlack(pixels[index++]);
                byte = (byte << 1) | (black ? 1 : 0);
            }
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace

Bytes EncodePicture(const PictureBuffer& buffer, int width, int height, int typeCode, bool alphaFlag)
{
    const TypeInfo type = TypeInfoFromCode(typeCode);
    const bool compressedBits = type.compressed && type.depth == 1;
    if (type.depth == 0 || type.depth == 12 || compressedBits)
        return {};
    const std::vector<std::uint32_t> pixels = PreparedPixels(buffer, width, height, typeCode, alphaFlag);
    if (type.depth == 1)
        return EncodeBits(pixels, width, height);
    if (type.compressed)
        return EncodeGroups(pixels, type.depth);
    return EncodeStored(pixels, type.depth);
}

} // namespace pictavo
