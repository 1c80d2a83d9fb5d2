/*
 * Builds a synthetic fullflash in memory and records what was put where. MakeDemoFlash starts from
 * an image of 0xFF bytes, writes the identity block, then encodes drawn patterns and lays them out
 * one after another. The index table is written only when every picture has its offset, since its
 * entries hold those offsets. PNG, GIF and XML files follow behind a gap, placed through the same
 * ImageLayout, whose running offset all of them share. The DemoFlash returned holds the image with
 * the entries, the embedded files and the start of the free space.
 */
#include "demo/demoflash.h"

// Qt
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

// std
#include <algorithm>
#include <tuple>

#include "demo/patterns.h"
#include "demo/smallgif.h"
#include "picture/gpfcodec.h"

namespace pictavo {

namespace {

// The table has the 0x10000 bytes up to kPictureDataStart to itself; a longer one would run into
// the first picture.
constexpr std::int64_t kTableOffset = 0x100000;
constexpr std::int64_t kPictureDataStart = 0x110000;
constexpr std::int64_t kSGoldImageSize = std::int64_t { 4 } * 1024 * 1024;
// New-SGold free flash is searched from 16 MiB on, so its demo reaches beyond.
constexpr std::int64_t kNewSGoldImageSize = std::int64_t { 20 } * 1024 * 1024;
// Everything ImageLayout places starts on a multiple of 16, and kPictureDataStart is one already.
constexpr std::int64_t kAlignment = 16;

// Draws the pattern at the size of the spec and encodes it by its type code. The alpha values of
// the buffer are passed on for every type.
Bytes StoredData(const PictureSpec& spec)
{
    const PictureBuffer buffer = DrawPattern(spec);
    return EncodePicture(buffer, spec.width, spec.height, spec.typeCode, buffer.alpha);
}

std::vector<PictureSpec> PictureSpecs(FlashKind kind)
{
    // Each line gives type code, pattern, width and height. Every code appears both with and
    // without 0x80, so 0x85 has its partner 0x05. No height here exceeds 176, so all of them fit
    // the shorter table entries.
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
        // A height of 320 is 0x140 and needs more than one byte, so these two are added for E71
        // alone.
        specs.push_back({ 0x88, Pattern::Waves, 240, 320 });
        specs.push_back({ 0x8A, Pattern::AlphaRing, 240, 320 });
    }
    return specs;
}

// Rounds up to the next multiple of 16 by integer division: 0x110001 becomes 0x110010, and
// 0x110010 stays as it is. Offsets must not be negative.
std::int64_t Aligned(std::int64_t offset)
{
    return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

// Draws the pattern pixel by pixel and has Qt encode it into a memory buffer. The type code of the
// spec is not read, which is why the callers pass 0.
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
    // Copies the bytes by their length, so the zero bytes inside a PNG are kept.
    return buffer.data().toStdString();
}

// Palette bytes and indices steer clear of 0x00 and 0x3B, so the end marker
// 00 3B of a scan for GIF files occurs only at the file's end.
Bytes GifFile(int width, int height, int bands)
{
    std::vector<std::uint32_t> palette;
    // One colour more than there are bands, because index 0 stays unused and the pixels take 1 to
    // bands.
    for (int i = 0; i <= bands; ++i) {
        // The level climbs from 0x40 to 0xF0; with 4 bands it is 64, 108, 152, 196 and 240. The
        // middle byte, 0xF0 - level / 2, then falls from 208 to 120 and the last one is 0x80, so
        // no colour byte can be 0x00 or 0x3B.
        const int level = 0x40 + i * 0xB0 / std::max(bands, 1);
        palette.push_back(static_cast<std::uint32_t>(level << 16 | (0xF0 - level / 2) << 8 | 0x80));
    }
    std::vector<std::uint8_t> indices;
    // The column picks a band and each row shifts it by one, which gives slanted stripes. With
    // width 16 and 4 bands, x = 5 and y = 2 give 1 + (1 + 2) % 4 = 4. bands must be at least 1,
    // and below 0x3B to keep that index out.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            indices.push_back(static_cast<std::uint8_t>(1 + (x * bands / width + y) % bands));
    return SmallGif(width, height, palette, indices);
}

Bytes XmlFile(int number)
{
    // The length 2 is given for the last piece because a string made from the literal alone would
    // end before the zero byte. The text is therefore followed by a space and a zero.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<theme name=\"Pictavo demo " + std::to_string(number)
        + "\">\r\n  <colour id=\"background\" value=\"#203040\"/>\r\n  <colour id=\"text\" "
          "value=\"#F0F0F0\"/>\r\n</theme>"
        + Bytes(" \0", 2);
}

// Hands out places in the image from kPictureDataStart upward and never goes back, so the pieces
// cannot overlap. It holds only a reference, so the image must outlive it.
class ImageLayout {
public:
    explicit ImageLayout(Bytes& image) : image_(image) { }

    // Returns the offset the bytes start at, not the one after them. 100 bytes placed at 0x110000
    // move the next place to 0x110070; the 12 bytes between keep their 0xFF.
    std::int64_t place(const Bytes& bytes)
    {
        const std::int64_t offset = next_;
        PutBytes(image_, offset, bytes);
        next_ = Aligned(offset + static_cast<std::int64_t>(bytes.size()));
        return offset;
    }

    // Writes nothing, so the skipped stretch stays erased.
    void skip(std::int64_t count) { next_ = Aligned(next_ + count); }
    [[nodiscard]] std::int64_t next() const { return next_; }

private:
    Bytes& image_;
    std::int64_t next_ = kPictureDataStart;
};

} // namespace

// The order of the steps is also the order of the data in the image, so moving one changes the
// offsets of all that follow.
DemoFlash MakeDemoFlash(FlashKind kind)
{
    DemoFlash demo;
    // Only SGold gets the small image; NewSGold and E71 both get 20 MiB.
    const std::int64_t size = kind == FlashKind::SGold ? kSGoldImageSize : kNewSGoldImageSize;
    // 0xFF is the erased state, so whatever is not written later counts as free flash.
    demo.image.assign(static_cast<std::size_t>(size), '\xFF');
    IdentityFields identity;
    identity.model = DefaultModel(kind);
    WriteIdentityBlock(demo.image, kind, identity, kTableOffset);

    ImageLayout layout(demo.image);
    std::vector<PitEntryFields> entries;
    for (const PictureSpec& spec : PictureSpecs(kind)) {
        const Bytes data = StoredData(spec);
        // The entry is built around the offset place returns, so the data is in the image before
        // the entry exists. The offset fits 32 bits, as the image has at most 20 MiB.
        const PitEntryFields entry { spec.width, spec.height, static_cast<std::uint8_t>(spec.typeCode), 0x00,
            static_cast<std::uint32_t>(layout.place(data)), 0 };
        entries.push_back(entry);
        demo.pictures.push_back({ entry, static_cast<std::int64_t>(data.size()) });
    }
    // Written last of the picture steps because it needs the full list, although it lies before
    // the picture data in the image.
    WritePictureIndexTable(demo.image, kind, kTableOffset, entries);

    // Leaves at least 4096 erased bytes between the last picture and the first PNG.
    layout.skip(0x1000);
    for (const PictureSpec& spec :
        { PictureSpec { 0, Pattern::AlphaFade, 48, 48 }, PictureSpec { 0, Pattern::Rings, 32, 24 } }) {
        const Bytes png = PngFile(spec);
        // The bytes are kept beside their offset, so a caller can compare an extracted file with
        // what was embedded.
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
    // The first multiple of 16 after the last XML file; from here to the end the image is still
    // all 0xFF.
    demo.freeSpaceStart = layout.next();
    return demo;
}

} // namespace pictavo
