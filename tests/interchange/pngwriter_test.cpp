/*
 * Checks the PNG writer against the BMP writer: the same picture is written both ways, both files
 * are decoded, and the pixels must agree for several choices of alpha and channels. It also pins
 * the header bytes, the refusal of a picture without pixels, and that an encoder kept over several
 * pictures gives the same bytes as a new one. ThreeByTwo supplies six known pixels, Screen larger
 * pictures.
 */
#include "interchange/pngwriter.h"

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "interchange/bmpwriter.h"
#include "support/savedpicture.h"

namespace pictavo {
namespace {

// Three by two, row by row; the first pixel is the transparency marker.
const Pixel kPixels[] = { kTransparencyMarker, { 41, 2, 1, 55 }, { 81, 2, 2, 105 }, { 1, 32, 1, 65 },
    { 41, 32, 2, 115 }, { 81, 32, 3, 165 } };

PictureBuffer ThreeByTwo(bool alpha)
{
    PictureBuffer buffer;
    buffer.width = 3;
    buffer.height = 2;
    buffer.alpha = alpha;
    for (int i = 0; i < 6; ++i)
        buffer.at(i % 3, i / 3) = kPixels[i];
    return buffer;
}

// Width, height, bit depth, colour type, compression, filter and interlace
// methods of the IHDR chunk, which follows the signature and chunk header.
Bytes IhdrFields(const Bytes& png)
{
    // Eight signature bytes, four of length and four of chunk type put the data at 16; it holds 4
    // + 4 + 5 = 13 bytes.
    return png.substr(16, 13);
}

struct Case {
    const char* name;
    bool bufferAlpha;
    bool withAlpha;
    ChannelFlags channels;
    int colourType;
    std::vector<std::uint8_t> alphas; // row by row
};

TEST(PngWriterTest, ThePngHoldsThePixelsOfTheBmpOfTheSamePicture)
{
    // The alphas are those expected after decoding: the pixel's own, or 0 for the marker and 255
    // elsewhere when the buffer has no alpha. A file without alpha decodes to 0 throughout.
    const Case cases[] = {
        { "own alpha", true, true, {}, 6, { 0, 55, 105, 65, 115, 165 } },
        { "marker as alpha", false, true, {}, 6, { 0, 255, 255, 255, 255, 255 } },
        { "without alpha", true, false, {}, 2, { 0, 0, 0, 0, 0, 0 } },
        { "green and alpha only", true, true, { false, true, false, true }, 6, { 0, 55, 105, 65, 115, 165 } },
    };
    for (const Case& c : cases) {
        const PictureBuffer buffer = ThreeByTwo(c.bufferAlpha);
        const std::optional<Bytes> png = PngFileBytes(buffer, c.withAlpha, c.channels);
        ASSERT_TRUE(png) << c.name;
        EXPECT_EQ(IhdrFields(*png),
            HexToBytes("000000030000000208", false) + static_cast<char>(c.colourType) + Bytes(3, '\0'))
            << c.name;
        const test::SavedPicture decoded = test::DecodeSavedFile(*png);
        EXPECT_EQ(decoded, test::DecodeSavedFile(BmpFileBytes(buffer, c.withAlpha, c.channels))) << c.name;
        ASSERT_EQ(decoded.pixels.size(), c.alphas.size()) << c.name;
        for (std::size_t i = 0; i < c.alphas.size(); ++i)
            EXPECT_EQ(decoded.pixels[i].a, c.alphas[i]) << c.name << " pixel " << i;
    }
}

TEST(PngWriterTest, OnlyTheChosenChannelsKeepTheirValues)
{
    const std::optional<Bytes> png = PngFileBytes(ThreeByTwo(true), true, { false, true, false, true });
    ASSERT_TRUE(png);
    const test::SavedPicture decoded = test::DecodeSavedFile(*png);
    ASSERT_EQ(decoded.pixels.size(), 6u);
    // The marker keeps its green value but comes out with alpha 0; the last pixel loses 81 and 3
    // and keeps 32 and 165.
    EXPECT_EQ(decoded.pixels[0], (Pixel { 0, kTransparencyMarker.g, 0, 0 }));
    EXPECT_EQ(decoded.pixels[5], (Pixel { 0, 32, 0, 165 }));
}

TEST(PngWriterTest, APictureWithoutPixelsMakesNoPng)
{
    for (const auto& [width, height] : { std::pair { 0, 2 }, std::pair { 3, 0 } }) {
        PictureBuffer buffer = ThreeByTwo(true);
        buffer.width = static_cast<std::int16_t>(width);
        buffer.height = static_cast<std::int16_t>(height);
        EXPECT_FALSE(PngFileBytes(buffer, true, {})) << width << " x " << height;
    }
}

// A picture as big as the screen, of flat areas, steps and noise.
PictureBuffer Screen(int width, int height, int seed)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.alpha = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The product is unsigned and wraps at 32 bits; its top byte is the noise, the same on
            // each run.
            const auto noise = static_cast<std::uint8_t>((x * 7 + y * 13 + seed) * 2654435761u >> 24);
            buffer.at(x, y) = { static_cast<std::uint8_t>(x < width / 2 ? 40 : noise), static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>(seed), static_cast<std::uint8_t>(255 - x) };
        }
    return buffer;
}

// The encoder a folder export keeps must not carry anything of one picture
// into the next: each file is the one a fresh encoder makes.
TEST(PngWriterTest, AKeptEncoderWritesEachPictureAsAFreshOneDoes)
{
    // The sizes shrink and grow again, 320 rows, then 2, 176, 1 and 320, so rows left over from a
    // larger picture would show up in a smaller one.
    const PictureBuffer pictures[]
        = { Screen(240, 320, 1), ThreeByTwo(true), Screen(132, 176, 2), Screen(1, 1, 3), Screen(240, 320, 4) };
    PngEncoder kept;
    PngRows rows;
    // The first encode must replace this text, not add to it.
    Bytes file = "left over";
    for (const PictureBuffer& picture : pictures)
        for (const bool withAlpha : { true, false }) {
            TakeSavedRows(picture, withAlpha, {}, rows);
            ASSERT_TRUE(kept.encode(rows, file)) << picture.width;
            EXPECT_EQ(file, PngFileBytes(picture, withAlpha, {})) << picture.width << " " << withAlpha;
            EXPECT_EQ(test::DecodeSavedFile(file), test::DecodeSavedFile(BmpFileBytes(picture, withAlpha, {})))
                << picture.width;
        }
    // A refused picture empties the file, and must also leave the encoder fit for use: the picture
    // encoded next has to match a fresh encoder's file again.
    PictureBuffer empty = ThreeByTwo(true);
    empty.width = 0;
    TakeSavedRows(empty, true, {}, rows);
    EXPECT_FALSE(kept.encode(rows, file));
    EXPECT_EQ(file, "");
    TakeSavedRows(pictures[1], true, {}, rows);
    ASSERT_TRUE(kept.encode(rows, file));
    EXPECT_EQ(file, PngFileBytes(pictures[1], true, {}));
}

} // namespace
} // namespace pictavo
