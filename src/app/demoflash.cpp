/*
 * Builds a made-up flash image in memory, with known contents, for one of three flash kinds.
 * MakeDemoFlash fills the image with 0xFF, writes the identity block and then sends each picture
 * spec through drawing, encoding and placing. ImageLayout hands out the offsets in rising order,
 * and these go into the index table, which can therefore be written only after the last picture.
 * PNG, GIF and XML files follow behind a gap. The returned DemoFlash lists what was placed and
 * where, next to the image itself.
 */
#include "app/demoflash.h"

// Qt
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

// std
#include <algorithm>
#include <cmath>
#include <tuple>

#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

constexpr std::int64_t kTableOffset = 0x100000;
// Leaves 64 KiB from kTableOffset for the index table; a longer table would overwrite the first
// picture.
constexpr std::int64_t kPictureDataStart = 0x110000;
constexpr std::int64_t kSGoldImageSize = std::int64_t { 4 } * 1024 * 1024;
// New-SGold free flash is searched from 16 MiB on, so its demo reaches beyond.
constexpr std::int64_t kNewSGoldImageSize = std::int64_t { 20 } * 1024 * 1024;
constexpr std::int64_t kAlignment = 16;

// A new value needs its own case in PatternPixel, and a place in HasAlpha if it draws alpha values
// other than 0 and 255.
enum class Pattern {
    GradientH,
    GradientV,
    Rings,
    Checker,
    MarkedCircle,
    Stripes,
    Squares,
    Waves,
    AlphaFade,
    AlphaRing
};

// The specs are filled in by position, so the order of these members matters.
struct PictureSpec {
    int typeCode;
    Pattern pattern;
    int width;
    int height;
};

// Rounds before limiting: 60 + 40 * 9 = 420 ends as 255, where a bare cast to a byte would wrap to
// 164.
std::uint8_t Clamp(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Divides by size - 1 so that the last pixel gives exactly 1; a size of 1 would divide by zero and
// gives 0 instead.
double Fraction(int value, int size)
{
    return size > 1 ? static_cast<double>(value) / (size - 1) : 0.0;
}

// For an even size the centre falls between two pixels: 15.5 for a width of 32.
double DistanceFromCentre(int x, int y, int width, int height)
{
    const double dx = x - (width - 1) / 2.0;
    const double dy = y - (height - 1) / 2.0;
    return std::sqrt(dx * dx + dy * dy);
}

// Colours of the drawn patterns; the circle and ring patterns leave the
// outside transparent (the marker colour, or alpha for the alpha patterns).
Pixel PatternPixel(Pattern pattern, int x, int y, int width, int height)
{
    const double fx = Fraction(x, width);
    const double fy = Fraction(y, height);
    const double radius = std::min(width, height) / 2.0;
    const double distance = DistanceFromCentre(x, y, width, height);
    switch (pattern) {
    case Pattern::GradientH:
        return { Clamp(255 * fx), Clamp(255 * (1 - fx)), Clamp(128 + 127 * fy), 255 };
    case Pattern::GradientV:
        return { Clamp(255 * fy), Clamp(200 * fx), Clamp(255 * (1 - fy)), 255 };
    case Pattern::Rings: {
        const bool light = static_cast<int>(distance / 4) % 2 == 0;
        return light ? Pixel { 250, 220, 40, 255 } : Pixel { 30, 60, 160, 255 };
    }
    case Pattern::Checker:
        return ((x / 4) + (y / 4)) % 2 == 0 ? Pixel { 255, 255, 255, 255 } : Pixel { 0, 0, 0, 255 };
    case Pattern::MarkedCircle:
        // Drawn inside the circle, the marker would be a hole. Outside it must be exact, because
        // TwelveBitWord recognises it by comparing all three components.
        if (distance > radius - 0.5)
            return kTransparencyMarker;
        return { Clamp(255 * (1 - distance / radius)), 40, Clamp(255 * distance / radius), 255 };
    case Pattern::Stripes:
        return (x + y) / 3 % 3 == 0 ? Pixel { 200, 0, 0, 255 }
            : (x + y) / 3 % 3 == 1  ? Pixel { 0, 160, 0, 255 }
                                    : Pixel { 255, 255, 255, 255 };
    case Pattern::Squares: {
        // Counts frames of three pixels inwards from the nearest edge. At x = 10, y = 4 of a 50 by
        // 50 picture the minimum is 4, so ring is 1 and red is 60 + 40 = 100.
        const int ring = std::min({ x, y, width - 1 - x, height - 1 - y }) / 3;
        return ring % 2 == 0 ? Pixel { 20, 20, 20, 255 } : Pixel { Clamp(60 + 40 * ring), 200, 230, 255 };
    }
    case Pattern::Waves: {
        const double wave = std::sin(x / 5.0) + std::sin(y / 7.0) + std::sin((x + y) / 9.0);
        return { Clamp(128 + 42 * wave), Clamp(128 + 42 * std::sin(wave)), Clamp(128 - 42 * wave), 255 };
    }
    case Pattern::AlphaFade:
        return { Clamp(255 * fx), 128, Clamp(255 * fy), Clamp(255 * std::max(0.0, 1 - distance / radius)) };
    case Pattern::AlphaRing: {
        // Alpha peaks at 0.6 of the radius and falls to 0 at 0.2 and 1.0 of it. For 64 by 64 that
        // is a peak at 19.2 pixels, with zeros at 6.4 and 32.
        const double band = std::abs(distance - radius * 0.6) / (radius * 0.4);
        return { 255, Clamp(255 * fy), 0, Clamp(255 * std::max(0.0, 1 - band)) };
    }
    }
    // Reached only by a value that matches no enumerator, since each case returns.
    return {};
}

bool HasAlpha(Pattern pattern)
{
    return pattern == Pattern::AlphaFade || pattern == Pattern::AlphaRing;
}

PictureBuffer DrawPattern(const PictureSpec& spec)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(spec.width);
    buffer.height = static_cast<std::int16_t>(spec.height);
    // Both conditions are needed: a pattern with alpha drawn for a type of another depth is
    // treated as opaque, and so is an opaque pattern in a type of depth 24.
    buffer.alpha = HasAlpha(spec.pattern) && TypeInfoFromCode(spec.typeCode).depth == 24;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            buffer.at(x, y) = PatternPixel(spec.pattern, x, y, spec.width, spec.height);
    return buffer;
}

// Flattens the picture row by row, so the runs found by the compressors may continue from one row
// into the next.
std::vector<std::uint32_t> PreparedPixels(const PictureBuffer& buffer, int typeCode)
{
    std::vector<std::uint32_t> prepared;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x)
            prepared.push_back(PreparePixel(buffer.at(x, y), buffer.alpha, typeCode));
    return prepared;
}

// 12-bit words 0000RRRRGGGGBBBB; 0x0FFF is the transparency marker, so white
// is stored with the ignored top bits set.
std::uint16_t TwelveBitWord(std::uint32_t prepared)
{
    const int blue = prepared & 0xFF;
    const int green = (prepared >> 8) & 0xFF;
    const int red = (prepared >> 16) & 0xFF;
    // Has to come before the rounding, which would turn the marker into an ordinary colour.
    if (red == kTransparencyMarker.r && green == kTransparencyMarker.g && blue == kTransparencyMarker.b)
        return 0x0FFF;
    // Scales 0..255 to 0..15, rounded to nearest in whole numbers: 8 gives 495 / 510 = 0, 9 gives
    // 525 / 510 = 1. White and near-white, with each component at 247 or more, reach 0x0FFF and
    // are moved to 0xFFFF below.
    const auto nibble = [](int component) { return (component * 30 + 255) / 510; };
    const int word = nibble(red) << 8 | nibble(green) << 4 | nibble(blue);
    return static_cast<std::uint16_t>(word == 0x0FFF ? 0xFFFF : word);
}

Bytes WordBytes(std::uint16_t word)
{
    return LittleEndianBytes(word, 2);
}

Bytes UncompressedTwelveBit(const std::vector<std::uint32_t>& prepared)
{
    Bytes data;
    for (const std::uint32_t pixel : prepared)
        data += WordBytes(TwelveBitWord(pixel));
    return data;
}

// Runs of two or more equal words become repeat groups, everything else
// literal groups of up to 128 words (control byte 0x80 included).
Bytes CompressedTwelveBit(const std::vector<std::uint32_t>& prepared)
{
    std::vector<std::uint16_t> words;
    words.reserve(prepared.size());
    for (const std::uint32_t pixel : prepared)
        words.push_back(TwelveBitWord(pixel));
    Bytes data;
    std::size_t i = 0;
    while (i < words.size()) {
        // The limit of 127 keeps the control byte of a repeat group below 0x80, where the literal
        // groups begin. A run of 130 words is split into 127 and 3.
        std::size_t run = 1;
        while (i + run < words.size() && words[i + run] == words[i] && run < 127)
            ++run;
        if (run >= 2) {
            data += static_cast<char>(run);
            data += WordBytes(words[i]);
            i += run;
            continue;
        }
        std::size_t count = 1;
        // Stops the literal group just before the next equal pair, so that the pair can start a
        // repeat group. The words A B C C give FE A B, then 02 C. The control byte is 256 - count,
        // from FF for one word down to 80 for 128.
        while (i + count < words.size() && count < 128
            && !(i + count + 1 < words.size() && words[i + count] == words[i + count + 1]))
            ++count;
        data += static_cast<char>(256 - count);
        for (std::size_t k = 0; k < count; ++k)
            data += WordBytes(words[i + k]);
        i += count;
    }
    return data;
}

// Runs of 7 to 63 equal pixels as run bytes, the rest as bytes of seven
// literal pixels; the last literal byte may run past the last pixel.
Bytes CompressedOneBit(const std::vector<std::uint32_t>& prepared)
{
    std::vector<bool> black;
    black.reserve(prepared.size());
    for (const std::uint32_t pixel : prepared)
        black.push_back(PreparedPixelIsBlack(pixel));
    Bytes data;
    std::size_t i = 0;
    while (i < black.size()) {
        // A run byte has bit 7 set, the colour in bit 6 and the length in the low six bits, hence
        // the limit of 63. Twenty black pixels give 0x80 | 0x40 | 20 = 0xD4. Below seven pixels a
        // run would cover less than a literal byte does.
        std::size_t run = 1;
        while (i + run < black.size() && black[i + run] == black[i] && run < 63)
            ++run;
        if (run >= 7) {
            data += static_cast<char>(0x80 | (black[i] ? 0x40 : 0) | static_cast<int>(run));
            i += run;
            continue;
        }
        int byte = 0;
        // The first pixel goes to bit 6, and bit 7 stays clear to tell a literal from a run. Here
        // i may pass the end of the list; the missing pixels then stay 0 and the outer loop ends.
        for (int bit = 6; bit >= 0; --bit, ++i)
            if (i < black.size() && black[i])
                byte |= 1 << bit;
        data += static_cast<char>(byte);
    }
    return data;
}

Bytes StoredData(const PictureSpec& spec)
{
    return StoredPictureData(DrawPattern(spec), spec.typeCode);
}

// The order here is the order of the index table, so a spec inserted in the middle shifts the
// entries after it. The E71 extras go at the end, which keeps the earlier entries and their
// offsets the same for each kind.
std::vector<PictureSpec> PictureSpecs(FlashKind kind)
{
    std::vector<PictureSpec> specs = {
        { 0x85, Pattern::GradientH, 32, 32 },
        { 0x85, Pattern::MarkedCircle, 48, 48 },
        { 0x85, Pattern::Stripes, 64, 40 },
        { 0x85, Pattern::Squares, 100, 60 },
        { 0x05, Pattern::Checker, 16, 16 },
        { 0x05, Pattern::Rings, 40, 40 },
        { 0x05, Pattern::Waves, 24, 30 },
        { 0x88, Pattern::GradientV, 132, 176 },
        { 0x88, Pattern::MarkedCircle, 32, 32 },
        { 0x88, Pattern::Waves, 64, 64 },
        { 0x88, Pattern::Checker, 101, 80 },
        { 0x88, Pattern::Rings, 16, 16 },
        { 0x08, Pattern::Squares, 50, 50 },
        { 0x08, Pattern::GradientH, 20, 12 },
        { 0x08, Pattern::MarkedCircle, 24, 24 },
        { 0x8A, Pattern::AlphaFade, 48, 48 },
        { 0x8A, Pattern::AlphaRing, 64, 64 },
        { 0x8A, Pattern::GradientV, 40, 40 },
        { 0x8A, Pattern::MarkedCircle, 30, 30 },
        { 0x0A, Pattern::AlphaFade, 32, 32 },
        { 0x0A, Pattern::Waves, 20, 20 },
        { 0x87, Pattern::GradientH, 60, 40 },
        { 0x87, Pattern::MarkedCircle, 40, 40 },
        { 0x87, Pattern::Stripes, 33, 21 },
        { 0x07, Pattern::Rings, 32, 32 },
        { 0x07, Pattern::Checker, 12, 12 },
        { 0x81, Pattern::Checker, 40, 40 },
        { 0x81, Pattern::MarkedCircle, 48, 48 },
        { 0x81, Pattern::Stripes, 64, 16 },
        { 0x01, Pattern::Rings, 32, 32 },
        { 0x01, Pattern::Squares, 10, 10 },
        { 0x01, Pattern::Checker, 101, 20 },
    };
    // Only 12-byte entries hold a height above 255.
    if (kind == FlashKind::E71) {
        specs.push_back({ 0x88, Pattern::Waves, 240, 320 });
        specs.push_back({ 0x8A, Pattern::AlphaRing, 240, 320 });
    }
    return specs;
}

// Rounds up to the next multiple of 16: 33 becomes 48, while 32 stays 32.
std::int64_t Aligned(std::int64_t offset)
{
    return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

Bytes PngFile(const PictureSpec& spec)
{
    QImage image(spec.width, spec.height, QImage::Format_ARGB32);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x) {
            const Pixel p = PatternPixel(spec.pattern, x, y, spec.width, spec.height);
            image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
        }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(image);
    // Copies by length, so zero bytes within the PNG data are kept.
    return buffer.data().toStdString();
}

// Palette bytes and indices steer clear of 0x00 and 0x3B, so the end marker
// 00 3B of a scan for GIF files occurs only at the file's end.
Bytes GifFile(int width, int height, int bands)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i <= bands; ++i) {
        // Level runs from 0x40 to 0xF0, which keeps green, 0xF0 - level / 2, between 0x78 and
        // 0xD0. Four bands give the levels 64, 108, 152, 196 and 240. Entry 0 is never drawn, as
        // the indices below start at 1.
        const int level = 0x40 + i * 0xB0 / std::max(bands, 1);
        palette.push_back(static_cast<std::uint32_t>(level << 16 | (0xF0 - level / 2) << 8 | 0x80));
    }
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(static_cast<std::uint8_t>(1 + (x * bands / width + y) % bands));
    return SmallGif(width, height, palette, indices);
}

Bytes XmlFile(int number)
{
    // The final literal is given its length so that the closing zero byte becomes part of the
    // file.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<theme name=\"Pictavo demo " + std::to_string(number)
        + "\">\r\n  <colour id=\"background\" value=\"#203040\"/>\r\n  <colour id=\"text\" "
          "value=\"#F0F0F0\"/>\r\n</theme>"
        + Bytes(" \0", 2);
}

// Hands out consecutive offsets, each a multiple of 16. From 0x110000, 100 bytes move next_ to
// 0x110070. It holds only a reference, so the image must outlive it.
class ImageLayout {
public:
    explicit ImageLayout(Bytes& image) : image_(image) { }

    std::int64_t place(const Bytes& bytes)
    {
        const std::int64_t offset = next_;
        PutBytes(image_, offset, bytes);
        next_ = Aligned(offset + static_cast<std::int64_t>(bytes.size()));
        return offset;
    }

    void skip(std::int64_t count) { next_ = Aligned(next_ + count); }
    [[nodiscard]] std::int64_t next() const { return next_; }

private:
    Bytes& image_;
    std::int64_t next_ = kPictureDataStart;
};

Bytes DemoModel(FlashKind kind)
{
    // The explicit length of 4 keeps the zero byte after the three characters.
    switch (kind) {
    case FlashKind::SGold:
        return Bytes("S65\0", 4);
    case FlashKind::NewSGold:
        return Bytes("S75\0", 4);
    case FlashKind::E71:
        return Bytes("E71\0", 4);
    }
    return {};
}

} // namespace

// The encoder writes every kind but 12-bit and compressed 1-bit data; those
// come from the small writers above.
Bytes StoredPictureData(const PictureBuffer& buffer, int typeCode)
{
    switch (typeCode) {
    case 0x07:
        return UncompressedTwelveBit(PreparedPixels(buffer, typeCode));
    case 0x87:
        return CompressedTwelveBit(PreparedPixels(buffer, typeCode));
    case 0x81:
        return CompressedOneBit(PreparedPixels(buffer, typeCode));
    default:
        return EncodePicture(buffer, buffer.width, buffer.height, typeCode, buffer.alpha);
    }
}

Bytes SmallGif(
    int width, int height, const std::vector<std::uint32_t>& paletteRgb, const std::vector<std::uint8_t>& indices)
{
    constexpr int kMinimumCodeSize = 7; // 128 colours, 8-bit codes
    constexpr char kClear = '\x80';
    constexpr char kEnd = '\x81';
    // After a clear code, 120 pixel codes add entries up to 248: the codes
    // never outgrow 8 bits.
    constexpr std::size_t kCodesPerClear = 120;
    Bytes gif = "GIF89a";
    gif += LittleEndianBytes(static_cast<std::uint16_t>(width), 2)
        + LittleEndianBytes(static_cast<std::uint16_t>(height), 2);
    // The low three bits of 0xF6 are 6, which announces 2^(6 + 1) = 128 colours; the loop below
    // must write exactly that many.
    gif += Bytes("\xF6\x00\x00", 3);
    for (int i = 0; i < 128; ++i) {
        // Fills a short palette up to 128 entries; entries beyond that are dropped. The filler
        // holds neither 0x00 nor 0x3B.
        const std::uint32_t rgb
            = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[static_cast<std::size_t>(i)] : 0x101010;
        gif += static_cast<char>(rgb >> 16);
        gif += static_cast<char>(rgb >> 8);
        gif += static_cast<char>(rgb);
    }
    gif += '\x2C';
    gif += ZeroBytes(4);
    gif += LittleEndianBytes(static_cast<std::uint16_t>(width), 2)
        + LittleEndianBytes(static_cast<std::uint16_t>(height), 2);
    gif += '\0';
    gif += static_cast<char>(kMinimumCodeSize);
    Bytes codes;
    // With codes fixed at 8 bits, each code is one whole byte and no bit packing is needed. A
    // clear code precedes pixels 0, 120, 240 and so on. The mask keeps an index from being read as
    // the clear or end code.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kCodesPerClear == 0)
            codes += kClear;
        codes += static_cast<char>(indices[i] & 0x7F);
    }
    codes += kEnd;
    // GIF data comes in blocks of at most 255 bytes, each led by its size. A 16 by 16 picture has
    // 256 pixel, 3 clear and 1 end codes: 260 bytes, stored as blocks of 255 and 5.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const Bytes block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += Bytes("\x00\x3B", 2);
    return gif;
}

DemoFlash MakeDemoFlash(FlashKind kind)
{
    DemoFlash demo;
    // E71 shares the larger size with NewSGold.
    const std::int64_t size = kind == FlashKind::SGold ? kSGoldImageSize : kNewSGoldImageSize;
    demo.image.assign(static_cast<std::size_t>(size), '\xFF');
    IdentityFields identity;
    identity.model = DemoModel(kind);
    WriteIdentityBlock(demo.image, kind, identity, kTableOffset);

    ImageLayout layout(demo.image);
    std::vector<PitEntryFields> entries;
    for (const PictureSpec& spec : PictureSpecs(kind)) {
        // The stored size is kept beside the entry in demo.pictures, as it is known only here,
        // once the data is encoded.
        const Bytes data = StoredData(spec);
        const PitEntryFields entry { spec.width, spec.height, static_cast<std::uint8_t>(spec.typeCode), 0x00,
            static_cast<std::uint32_t>(layout.place(data)), 0 };
        entries.push_back(entry);
        demo.pictures.push_back({ entry, static_cast<std::int64_t>(data.size()) });
    }
    WritePictureIndexTable(demo.image, kind, kTableOffset, entries);

    // Leaves at least 4 KiB of untouched 0xFF between the last picture and the first file.
    layout.skip(0x1000);
    // The type code is 0 because PngFile does not read it.
    for (const PictureSpec& spec :
        { PictureSpec { 0, Pattern::AlphaFade, 48, 48 }, PictureSpec { 0, Pattern::Rings, 32, 24 } }) {
        const Bytes png = PngFile(spec);
        demo.pngFiles.push_back({ layout.place(png), png });
    }
    for (const auto& [width, height, bands] : { std::tuple { 16, 16, 4 }, std::tuple { 40, 30, 7 } }) {
        const Bytes gif = GifFile(width, height, bands);
        demo.gifFiles.push_back({ layout.place(gif), gif });
    }
    for (int number = 1; number <= 2; ++number) {
        const Bytes xml = XmlFile(number);
        demo.xmlFiles.push_back({ layout.place(xml), xml });
    }
    // The layout has placed nothing from this aligned offset on.
    demo.freeSpaceStart = layout.next();
    return demo;
}

} // namespace pictavo
