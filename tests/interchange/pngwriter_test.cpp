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

} // namespace
} // namespace pictavo
