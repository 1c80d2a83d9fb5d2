// Encoding the picture buffer into stored picture data, byte for byte as the
// decoder reads it back.

// std
#include <algorithm>
#include <array>
#include <vector>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

constexpr int kLongestGroup = 127;

// The prepared pixels of the W x H picture in row order, made as they are
// taken; pixels outside the grid (a size no decode could have produced) read
// as zero.
class PreparedPixels {
public:
    PreparedPixels(const PictureBuffer& buffer, int width, int height, int typeCode, bool alphaFlag)
        : buffer_(buffer), width_(std::max(width, 0)), height_(std::max(height, 0)), typeCode_(typeCode),
          alphaFlag_(alphaFlag), outside_(PreparePixel(Pixel {}, alphaFlag, typeCode))
    {
    }

    [[nodiscard]] std::int64_t count() const { return static_cast<std::int64_t>(width_) * height_; }
    [[nodiscard]] bool empty() const { return count() == 0; }
    [[nodiscard]] bool done() const { return y_ >= height_ || width_ == 0; }
    // True when the next pixel begins a row.
    [[nodiscard]] bool rowStarts() const { return x_ == 0; }

    std::uint32_t next()
    {
        const std::uint32_t pixel
            = PictureBuffer::inGrid(x_, y_) ? PreparePixel(buffer_.at(x_, y_), alphaFlag_, typeCode_) : outside_;
        if (++x_ == width_) {
            x_ = 0;
            ++y_;
        }
        return pixel;
    }

private:
    const PictureBuffer& buffer_;
    int width_;
    int height_;
    int typeCode_;
    bool alphaFlag_;
    std::uint32_t outside_;
    int x_ = 0;
    int y_ = 0;
};

// Writes groups into a block large enough for the worst case (every group
// costs at most one control byte per pixel). A literal group's control byte
// is reserved when its first pixel comes and filled in when it closes.
template <int Depth> class GroupWriter {
public:
    explicit GroupWriter(std::int64_t pixelCount)
        : out_(static_cast<std::size_t>(pixelCount) * (StoredPixelBytes(Depth) + 1) + 1, '\0'),
          at_(reinterpret_cast<std::uint8_t*>(out_.data()))
    {
    }

    void repeat(std::uint32_t pixel, int count)
    {
        *at_++ = static_cast<std::uint8_t>(count);
        at_ += StorePreparedPixel(pixel, Depth, at_);
    }

    void addLiteral(std::uint32_t pixel)
    {
        if (literalCount_ == 0)
            literalControl_ = at_++;
        at_ += StorePreparedPixel(pixel, Depth, at_);
        if (++literalCount_ == kLongestGroup)
            closeLiteral();
    }

    void closeLiteral()
    {
        if (literalCount_ == 0)
            return;
        *literalControl_ = static_cast<std::uint8_t>(256 - literalCount_);
        literalCount_ = 0;
    }

    Bytes finish()
    {
        out_.resize(static_cast<std::size_t>(at_ - reinterpret_cast<std::uint8_t*>(out_.data())));
        return std::move(out_);
    }

private:
    Bytes out_;
    std::uint8_t* at_;
    std::uint8_t* literalControl_ = nullptr;
    int literalCount_ = 0;
};

// Repeat groups of 2 to 127 equal pixels and literal groups of 1 to 127; two
// equal neighbours always end a literal list.
template <int Depth> Bytes EncodeGroups(PreparedPixels& pixels)
{
    if (pixels.empty())
        return {};
    GroupWriter<Depth> writer(pixels.count());
    std::uint32_t pending = pixels.next();
    int repeats = 1;
    while (!pixels.done()) {
        const std::uint32_t current = pixels.next();
        if (current == pending) {
            writer.closeLiteral();
            if (++repeats == kLongestGroup) {
                writer.repeat(pending, repeats);
                if (pixels.done())
                    return writer.finish();
                pending = pixels.next();
                repeats = 1;
            }
        } else if (repeats > 1) {
            writer.repeat(pending, repeats);
            pending = current;
            repeats = 1;
        } else {
            writer.addLiteral(pending);
            pending = current;
        }
    }
    if (repeats == 1) {
        writer.addLiteral(pending);
    } else {
        writer.closeLiteral();
        writer.repeat(pending, repeats);
    }
    writer.closeLiteral();
    return writer.finish();
}

template <int Depth> Bytes EncodeStored(PreparedPixels& pixels)
{
    Bytes out(static_cast<std::size_t>(pixels.count()) * StoredPixelBytes(Depth), '\0');
    auto* at = reinterpret_cast<std::uint8_t*>(out.data());
    while (!pixels.done())
        at += StorePreparedPixel(pixels.next(), Depth, at);
    return out;
}

template <int Depth> Bytes EncodeAtDepth(PreparedPixels& pixels, bool compressed)
{
    return compressed ? EncodeGroups<Depth>(pixels) : EncodeStored<Depth>(pixels);
}

// Eight pixels a byte, the first as bit 7; each row starts on a new byte and
// the unused bits of its last byte are 1 (black).
Bytes EncodeBits(PreparedPixels& pixels)
{
    Bytes out;
    if (pixels.empty())
        return out;
    while (!pixels.done()) {
        int byte = 0;
        int bits = 0;
        do {
            byte = (byte << 1) | (PreparedPixelIsBlack(pixels.next()) ? 1 : 0);
            ++bits;
        } while (bits < 8 && !pixels.rowStarts());
        out.push_back(static_cast<char>((byte << (8 - bits)) | ((1 << (8 - bits)) - 1)));
    }
    return out;
}

// Runs of 7 to 63 equal pixels become run bytes (bit 7 set, bit 6 the
// colour, the low six bits the count), everything else bytes of seven
// pixels, the first as bit 6. Rows run on without a break, and the last
// byte of seven may reach past the last pixel.
Bytes EncodeCompressedBits(PreparedPixels& pixels)
{
    constexpr std::size_t kShortestRun = 7;
    constexpr std::size_t kLongestRun = 63;
    std::vector<bool> black;
    black.reserve(static_cast<std::size_t>(pixels.count()));
    while (!pixels.done())
        black.push_back(PreparedPixelIsBlack(pixels.next()));
    Bytes out;
    std::size_t i = 0;
    while (i < black.size()) {
        std::size_t run = 1;
        while (i + run < black.size() && black[i + run] == black[i] && run < kLongestRun)
            ++run;
        if (run >= kShortestRun) {
            out += static_cast<char>(0x80 | (black[i] ? 0x40 : 0) | static_cast<int>(run));
            i += run;
            continue;
        }
        int byte = 0;
        for (int bit = 6; bit >= 0; --bit, ++i)
            if (i < black.size() && black[i])
                byte |= 1 << bit;
        out += static_cast<char>(byte);
    }
    return out;
}

} // namespace

Bytes EncodePicture(const PictureBuffer& buffer, int width, int height, int typeCode, bool alphaFlag)
{
    const TypeInfo type = TypeInfoFromCode(typeCode);
    if (type.depth == 0)
        return {};
    PreparedPixels pixels(buffer, width, height, typeCode, alphaFlag);
    if (type.depth == 1)
        return type.compressed ? EncodeCompressedBits(pixels) : EncodeBits(pixels);
    if (type.depth == 8)
        return EncodeAtDepth<8>(pixels, type.compressed);
    if (type.depth == 12)
        return EncodeAtDepth<12>(pixels, type.compressed);
    if (type.depth == 16)
        return EncodeAtDepth<16>(pixels, type.compressed);
    return EncodeAtDepth<24>(pixels, type.compressed);
}

} // namespace pictavo
