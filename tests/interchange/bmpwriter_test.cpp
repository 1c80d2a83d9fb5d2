/*
 * Checks the bytes of written BMP files against a header and pixel rows put together by hand. The
 * cases cover both depths, the picture's own alpha, the marker colour and the choice of single
 * channels. ThreeByTwo gives each pixel distinct values, so a swapped channel, row or column shows
 * up in the comparison.
 */
#include "interchange/bmpwriter.h"

#include "foundations/hextext.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

PictureBuffer ThreeByTwo(bool alpha)
{
    PictureBuffer buffer;
    buffer.width = 3;
    buffer.height = 2;
    buffer.alpha = alpha;
    // Top row 1..3, bottom row 4..6, each pixel (10k, 10k + 1, 10k + 2, 100 + k).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // k counts the pixels row by row from 1 to 6. Pixel (0, 1) has k = 4 and so the values
            // 40, 41, 42 and 104.
            const auto k = static_cast<std::uint8_t>(1 + x + 3 * y);
            buffer.at(x, y) = Pixel { static_cast<std::uint8_t>(10 * k), static_cast<std::uint8_t>(10 * k + 1),
                static_cast<std::uint8_t>(10 * k + 2), static_cast<std::uint8_t>(100 + k) };
        }
    return buffer;
}

Bytes Header(int fileSize, int width, int height, int bits)
{
    // 54 bytes are the 14 of the file header and the 40 of the info header. Fields not set below
    // must be zero.
    Bytes header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    header.replace(2, 4, LittleEndianBytes(static_cast<std::uint64_t>(fileSize), 4));
    header[10] = 54;
    header[14] = 40;
    // Two of the four bytes are enough for the small sizes used here; the upper two stay zero.
    header.replace(18, 2, LittleEndianBytes(static_cast<std::uint64_t>(width), 2));
    header.replace(22, 2, LittleEndianBytes(static_cast<std::uint64_t>(height), 2));
    header[26] = 1;
    header[28] = static_cast<char>(bits);
    header.replace(34, 4, LittleEndianBytes(static_cast<std::uint64_t>(fileSize - 54), 4));
    return header;
}

TEST(BmpWriterTest, TwentyFourBitRowsAreBottomUpAndPaddedToFourBytes)
{
    // A row of 3 pixels takes 9 bytes and is padded to 12, so the file has 54 + 2 * 12 = 78 bytes.
    // The bottom row comes first and blue leads each pixel: 40, 41, 42 is stored as 2A 29 28.
    const Bytes expected = Header(78, 3, 2, 24)
        + HexToBytes("2A2928"
                     "343332"
                     "3E3D3C"
                     "000000",
            false)
        + HexToBytes("0C0B0A"
                     "161514"
                     "201F1E"
                     "000000",
            false);
    EXPECT_EQ(BmpFileBytes(ThreeByTwo(false), false, {}), expected);
}

TEST(BmpWriterTest, ThirtyTwoBitRowsCarryAlphaWithoutPadding)
{
    const Bytes withOwnAlpha = Header(78, 3, 2, 32)
        + HexToBytes("2A292868"
                     "34333269"
                     "3E3D3C6A",
            false)
        + HexToBytes("0C0B0A65"
                     "16151466"
                     "201F1E67",
            false);
    EXPECT_EQ(BmpFileBytes(ThreeByTwo(true), true, {}), withOwnAlpha);

    // Without alpha of its own every pixel but the marker colour is opaque.
    PictureBuffer buffer = ThreeByTwo(false);
    // 169, 171, 169 is the marker colour. Its stored alpha of 77 must not show up, because the
    // picture has no alpha of its own.
    buffer.at(0, 0) = Pixel { 169, 171, 169, 77 };
    const Bytes bytes = BmpFileBytes(buffer, true, {});
    // The top row is the second in the file, at 54 + 12 = 66.
    EXPECT_EQ(bytes.substr(66, 12),
        HexToBytes("A9ABA900"
                   "161514FF"
                   "201F1EFF",
            false));
    EXPECT_EQ(bytes.substr(54, 4), HexToBytes("2A2928FF", false));
}

TEST(BmpWriterTest, TheMarkerColourKeepsItsStoredAlphaInAPictureWithAlpha)
{
    PictureBuffer buffer = ThreeByTwo(true);
    // Pixel (0, 1) starts the bottom row and is therefore the first in the file. Its alpha of 200
    // is written as C8, not cleared to 0.
    buffer.at(0, 1) = Pixel { 169, 171, 169, 200 };
    EXPECT_EQ(BmpFileBytes(buffer, true, {}).substr(54, 4), HexToBytes("A9ABA9C8", false));
}

TEST(BmpWriterTest, ChannelModeWritesOnlyTheChosenChannels)
{
    PictureBuffer buffer;
    buffer.width = 1;
    buffer.height = 1;
    buffer.at(0, 0) = Pixel { 10, 20, 30, 0 };
    struct Case {
        ChannelFlags channels;
        bool withAlpha;
        Bytes pixel;
    };
    // The flags stand for red, green, blue and alpha, while the file order is blue, green, red,
    // alpha. Channels left out become 0. The alpha flag gives FF here although the pixel stores 0.
    const Case cases[] = {
        { { true, false, false, false }, true, HexToBytes("00000A00", false) },
        { { true, false, false, true }, true, HexToBytes("00000AFF", false) },
        { { false, true, true, false }, true, HexToBytes("1E140000", false) },
        { { false, false, true, false }, false, HexToBytes("1E0000", false) },
    };
    // Comparing just the pixel's own bytes leaves out the padding of the 24-bit row.
    for (const Case& c : cases)
        EXPECT_EQ(BmpFileBytes(buffer, c.withAlpha, c.channels).substr(54, c.pixel.size()), c.pixel);
}

TEST(BmpWriterTest, AnEmptyPictureIsAHeaderAlone)
{
    // With no rows the file size is the 54 header bytes, and the depth is still filled in.
    EXPECT_EQ(BmpFileBytes(PictureBuffer {}, false, {}), Header(54, 0, 0, 24));
}

} // namespace
} // namespace pictavo
