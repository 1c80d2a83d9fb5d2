// Decoding picture data straight from the mapped bytes: the decoder walks a
// plain index over the source's span, so a full-screen picture costs no
// allocation per byte.

// std
#include <array>
#include <span>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

// Bytes at or past the end read as zero; position keeps counting, so
// position > size tells that the end was passed.
class DataReader {
public:
    DataReader(std::span<const std::uint8_t> bytes, std::int64_t position)
        : bytes_(bytes), size_(static_cast<std::int64_t>(bytes.size())), position_(position)
    {
    }

    std::uint8_t next()
    {
        const std::int64_t at = position_++;
        return at >= 0 && at < size_ ? bytes_[static_cast<std::size_t>(at)] : 0;
    }

    template <int Depth> Pixel pixel()
    {
        constexpr int kCount = StoredPixelBytes(Depth);
        if (position_ >= 0 && position_ + kCount <= size_) {
            const std::uint8_t* stored = bytes_.data() + position_;
            position_ += kCount;
            return DecodePixel(Depth, stored);
        }
        std::array<std::uint8_t, kCount> stored {};
        for (std::uint8_t& byte : stored)
            byte = next();
        return DecodePixel(Depth, stored.data());
    }

    [[nodiscard]] std::int64_t position() const { return position_; }
    [[nodiscard]] bool passedEnd() const { return position_ > size_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::int64_t size_;
    std::int64_t position_;
};

// Places pixels row by row. A pixel outside the grid is an error, except that
// the final group of compressed data may run on past the last row: its pixels
// land in the grid's next rows, where nothing reads them, or are dropped.
class PixelPlacer {
public:
    PixelPlacer(PictureBuffer& buffer, int width, int height, bool mayRunOn)
        : buffer_(buffer), width_(width), height_(height), mayRunOn_(mayRunOn)
    {
    }

    // False when the pixel falls outside the grid.
    bool place(const Pixel& pixel)
    {
        if (PictureBuffer::inGrid(x_, y_))
            buffer_.at(x_, y_) = pixel;
        else if (!mayRunOn_ || y_ < height_)
            return false;
        if (++x_ == width_) {
            x_ = 0;
            ++y_;
        }
        return true;
    }

    [[nodiscard]] int x() const { return x_; }
    [[nodiscard]] int y() const { return y_; }
    [[nodiscard]] bool pastLastRow() const { return y_ >= height_; }

private:
    PictureBuffer& buffer_;
    int width_;
    int height_;
    bool mayRunOn_;
    int x_ = 0;
    int y_ = 0;
};

bool PlaceRepeated(PixelPlacer& placer, const Pixel& pixel, int count)
{
    for (int i = 0; i < count; ++i)
        if (!placer.place(pixel))
            return false;
    return true;
}

template <int Depth> bool DecodeGroups(DataReader& reader, PixelPlacer& placer)
{
    do {
        const std::uint8_t control = reader.next();
        if (control < 0x80) {
            if (!PlaceRepeated(placer, reader.pixel<Depth>(), control))
                return false;
        } else {
            for (int i = 0; i < 256 - control; ++i)
                if (!placer.place(reader.pixel<Depth>()))
                    return false;
        }
    } while (!placer.pastLastRow() && !reader.passedEnd());
    return true;
}

bool DecodeCompressedBits(DataReader& reader, PixelPlacer& placer)
{
    do {
        const std::uint8_t byte = reader.next();
        if ((byte & 0x80) == 0) {
            for (int bit = 6; bit >= 0; --bit)
                if (!placer.place(DecodeBitPixel(((byte >> bit) & 1) != 0)))
                    return false;
        } else if (!PlaceRepeated(placer, DecodeBitPixel((byte & 0x40) != 0), byte & 0x3F)) {
            return false;
        }
    } while (!placer.pastLastRow() && !reader.passedEnd());
    return true;
}

// Every row starts on a new byte: the rest of a byte in which a row ends is
// skipped.
bool DecodeUncompressedBits(DataReader& reader, PixelPlacer& placer, int height)
{
    do {
        const std::uint8_t byte = reader.next();
        for (int bit = 7; bit >= 0; --bit) {
            if (!placer.place(DecodeBitPixel(((byte >> bit) & 1) != 0)))
                return false;
            if (placer.x() == 0)
                break;
        }
    } while (placer.y() != height);
    return true;
}

template <int Depth> bool DecodeUncompressed(DataReader& reader, PixelPlacer& placer, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        if (!placer.place(reader.pixel<Depth>()))
            return false;
    return true;
}

template <int Depth> bool DecodeStored(DataReader& reader, PixelPlacer& placer, bool compressed, std::int64_t count)
{
    return compressed ? DecodeGroups<Depth>(reader, placer) : DecodeUncompressed<Depth>(reader, placer, count);
}

bool DecodeAnyDepth(DataReader& reader, PixelPlacer& placer, bool compressed, int depth, int width, int height)
{
    const std::int64_t count = static_cast<std::int64_t>(width) * height;
    switch (depth) {
    case 1:
        return compressed ? DecodeCompressedBits(reader, placer) : DecodeUncompressedBits(reader, placer, height);
    case 8:
        return DecodeStored<8>(reader, placer, compressed, count);
    case 12:
        return DecodeStored<12>(reader, placer, compressed, count);
    case 16:
        return DecodeStored<16>(reader, placer, compressed, count);
    default:
        return DecodeStored<24>(reader, placer, compressed, count);
    }
}

bool IsSupportedDepth(int depth)
{
    return depth == 1 || depth == 8 || depth == 12 || depth == 16 || depth == 24;
}

// Leaves the cursor where the reader stopped, with its passed-end mark set
// when the reader went beyond the data.
void MoveCursor(ByteCursor& cursor, const DataReader& reader)
{
    if (reader.passedEnd()) {
        cursor.seek(reader.position() - 1);
        (void)cursor.next();
    } else {
        cursor.seek(reader.position());
    }
}

} // namespace

DecodeStatus DecodePicture(
    PictureBuffer& buffer, std::int16_t number, int width, int height, bool compressed, int depth, ByteCursor& data)
{
    if (!IsSupportedDepth(depth))
        return DecodeStatus::UnsupportedDepth;
    // Checked before any pixel is placed, so a refused picture leaves the
    // buffer as the previous decode left it; a picture without a column or a
    // row would never end its rows and run off the grid.
    if (width > kBufferColumns || height > kBufferRows)
        return DecodeStatus::TooLarge;
    if (width <= 0 || height <= 0)
        return DecodeStatus::EmptySize;
    const std::int64_t start = data.position();
    DataReader reader(data.source().view(), start);
    PixelPlacer placer(buffer, width, height, compressed);
    const bool placed = DecodeAnyDepth(reader, placer, compressed, depth, width, height);
    MoveCursor(data, reader);
    if (!placed)
        return DecodeStatus::TooLarge;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.number = number;
    buffer.dataSize = reader.position() - start;
    buffer.alpha = depth == 24;
    return DecodeStatus::Decoded;
}

} // namespace pictavo
