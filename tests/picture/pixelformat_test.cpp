// std
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "picture/pixelformat.h"

namespace pictavo {
namespace {

// Checks the conversions for single pixels and type codes, without any grouping or files. Tables
// cover TypeInfoFromCode, DecodePixel, and the two encoding steps, where PreparePixel applies
// alpha and marker rules and EncodePreparedPixel produces the stored bytes. Encoded joins those
// two steps for the table of encoding cases. Two exhaustive loops then decode every 8-bit and
// 16-bit value and expect the same bytes back from the encoder.
struct TypeCase {
    int code;
    bool compressed;
    int depth;
};

TEST(TypeInfo, FromCodeFollowsTheHexDigits)
{
    // The leading hex digit decides compression and the last digit the depth. 0x185 starts with 1,
    // so it is uncompressed, yet its 5 still means 8 bit; 0x885 starts with 8 and is compressed. A
    // lone 0x8 reads as 08, so its digit gives the depth only.
    const std::vector<TypeCase> cases = {
        { 0x01, false, 1 },
        { 0x05, false, 8 },
        { 0x07, false, 12 },
        { 0x08, false, 16 },
        { 0x0A, false, 24 },
        { 0x81, true, 1 },
        { 0x85, true, 8 },
        { 0x87, true, 12 },
        { 0x88, true, 16 },
        { 0x8A, true, 24 },
        { 0x83, true, 0 },
        { 0x09, false, 0 },
        { 0x8, false, 16 },
        { 0x185, false, 8 },
        { 0x90, false, 0 },
        // Codes beyond one byte (a GPF header holds 16 bits) by their leading digit.
        { 0x885, true, 8 },
        { 0x8000, true, 0 },
        { 0x80A, true, 24 },
        { -0x78, false, 16 }, // 0xFF88
        { 0x0, false, 0 },
    };
    for (const TypeCase& c : cases) {
        const TypeInfo info = TypeInfoFromCode(c.code);
        // The failure message prints the code in decimal, so 0x85 shows up as 133.
        EXPECT_EQ(info.compressed, c.compressed) << c.code;
        EXPECT_EQ(info.depth, c.depth) << c.code;
    }
}

// stored holds the bytes in file order, which for 12 and 16 bit means low byte first.
struct DecodeCase {
    int depth;
    std::vector<std::uint8_t> stored;
    Pixel expected;
};

TEST(DecodePixel, CaseTable)
{
    // An 8-bit code holds three bits of red, three of green and two of blue, each scaled to 255
    // and rounded: red 1 is 255 / 7 = 36 and blue 1 is 255 / 3 = 85. At 12 bit each digit is
    // multiplied by 17, so 0xF321 gives 51, 34, 17. Its top digit is no colour, but it keeps white
    // 0xFFFF apart from the marker 0x0FFF. At 16 bit the split is 5, 6 and 5 bits: blue 16 is 16 *
    // 255 / 31 = 132.
    const std::vector<DecodeCase> cases = {
        { 8, { 0xC0 }, kTransparencyMarker },
        { 8, { 0x1F }, { 0, 255, 255, 0 } },
        { 8, { 0xFF }, { 255, 255, 255, 0 } },
        { 8, { 0x00 }, { 0, 0, 0, 0 } },
        { 8, { 0x20 }, { 36, 0, 0, 0 } },
        { 8, { 0x40 }, { 73, 0, 0, 0 } },
        { 8, { 0x60 }, { 109, 0, 0, 0 } },
        { 8, { 0x80 }, { 146, 0, 0, 0 } },
        { 8, { 0xA0 }, { 182, 0, 0, 0 } },
        { 8, { 0xE0 }, { 255, 0, 0, 0 } },
        { 8, { 0x01 }, { 0, 0, 85, 0 } },
        { 8, { 0x0C }, { 0, 109, 0, 0 } },
        { 12, { 0xFF, 0x0F }, kTransparencyMarker },
        { 12, { 0xFE, 0x0F }, { 255, 255, 238, 0 } },
        { 12, { 0xFF, 0xFF }, { 255, 255, 255, 0 } },
        { 12, { 0x21, 0xF3 }, { 51, 34, 17, 0 } },
        { 16, { 0x00, 0xE0 }, kTransparencyMarker },
        { 16, { 0xFF, 0xFF }, { 255, 255, 255, 0 } },
        { 16, { 0x00, 0x08 }, { 8, 0, 0, 0 } },
        { 16, { 0x20, 0x00 }, { 0, 4, 0, 0 } },
        { 16, { 0x10, 0x00 }, { 0, 0, 132, 0 } },
        { 24, { 1, 2, 3, 4 }, { 3, 2, 1, 4 } },
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(DecodePixel(c.depth, c.stored.data()), c.expected) << c.depth << " " << int(c.stored[0]);
}

TEST(DecodePixel, OneBit)
{
    EXPECT_EQ(DecodeBitPixel(true), (Pixel { 0, 0, 0, 0 }));
    EXPECT_EQ(DecodeBitPixel(false), (Pixel { 255, 255, 255, 0 }));
}

struct EncodeCase {
    Pixel pixel;
    bool alpha;
    int typeCode;
    Bytes expected;
};

// A 1-bit pixel has no bytes of its own, so its result is given as a word that fits the same
// table.
Bytes Encoded(const EncodeCase& c)
{
    const std::uint32_t prepared = PreparePixel(c.pixel, c.alpha, c.typeCode);
    const int depth = TypeInfoFromCode(c.typeCode).depth;
    if (depth == 1)
        return PreparedPixelIsBlack(prepared) ? "black" : "white";
    return EncodePreparedPixel(prepared, depth);
}

TEST(EncodePixel, CaseTable)
{
    const Pixel white { 255, 255, 255, 0 };
    // With alpha on, 126 becomes the marker and 127 keeps the colour. Channels go to the nearest
    // step: 8-bit red changes between 18 and 19, half of 36.4, and 16-bit red between 4 and 5,
    // half of 8.2. Red 219 shares the code 0xC0 with the marker. At 1 bit a fully transparent
    // black comes out white. Bytes(1, 0) is needed for a single zero byte, which a plain literal
    // would drop.
    const std::vector<EncodeCase> cases = {
        { kTransparencyMarker, false, 0x85, "\xC0" },
        { kTransparencyMarker, false, 0x88, Bytes("\x00\xE0", 2) },
        { kTransparencyMarker, false, 0x0A, Bytes("\xA9\xAB\xA9\x00", 4) },
        { white, false, 0x8A, "\xFF\xFF\xFF\xFF" },
        { { 255, 255, 255, 126 }, true, 0x85, "\xC0" },
        { { 255, 255, 255, 127 }, true, 0x85, "\xFF" },
        { { 255, 255, 255, 126 }, true, 0x08, Bytes("\x00\xE0", 2) },
        { { 10, 20, 30, 40 }, true, 0x0A, Bytes("\x1E\x14\x0A\x28", 4) },
        { { 0, 255, 255, 0 }, false, 0x05, "\x1F" },
        { { 36, 0, 0, 0 }, false, 0x05, "\x20" },
        { { 18, 0, 0, 0 }, false, 0x05, Bytes(1, 0) },
        { { 19, 0, 0, 0 }, false, 0x05, "\x20" },
        { { 0, 0, 42, 0 }, false, 0x05, Bytes(1, 0) },
        { { 0, 0, 43, 0 }, false, 0x05, "\x01" },
        { { 255, 255, 255, 0 }, false, 0x08, "\xFF\xFF" },
        { { 8, 0, 0, 0 }, false, 0x08, Bytes("\x00\x08", 2) },
        { { 4, 0, 0, 0 }, false, 0x08, Bytes("\x00\x00", 2) },
        { { 5, 0, 0, 0 }, false, 0x08, Bytes("\x00\x08", 2) },
        { { 219, 0, 0, 0 }, false, 0x85, "\xC0" },
        { { 128, 128, 128, 0 }, false, 0x01, "white" },
        { { 126, 127, 127, 0 }, false, 0x01, "black" },
        { { 0, 0, 0, 0 }, true, 0x01, "white" },
    };
    for (const EncodeCase& c : cases)
        EXPECT_EQ(Encoded(c), c.expected) << int(c.pixel.r) << "," << int(c.pixel.g) << "," << int(c.pixel.b) << ","
                                          << int(c.pixel.a) << " alpha " << c.alpha << " type " << c.typeCode;
}

TEST(PreparePixel, AlphaDecidesEqualityPerTarget)
{
    // Both alphas lie above the limit of 126, so only the 24-bit target, which stores alpha, tells
    // them apart. The encoder's repeat groups depend on this.
    const Pixel first { 10, 20, 30, 200 };
    const Pixel second { 10, 20, 30, 130 };
    EXPECT_EQ(PreparePixel(first, true, 0x85), PreparePixel(second, true, 0x85));
    EXPECT_EQ(PreparePixel(first, true, 0x88), PreparePixel(second, true, 0x88));
    EXPECT_NE(PreparePixel(first, true, 0x8A), PreparePixel(second, true, 0x8A));
}

TEST(DecodePixel, EveryEightBitCodeSurvivesReEncoding)
{
    // Includes 0xC0, which decodes to the marker and must return as 0xC0. Any rounding mismatch
    // between the two directions would change a code.
    for (int code = 0; code < 256; ++code) {
        const std::uint8_t stored = static_cast<std::uint8_t>(code);
        const Pixel pixel = DecodePixel(8, &stored);
        EXPECT_EQ(EncodePreparedPixel(PreparePixel(pixel, false, 0x85), 8), Bytes(1, static_cast<char>(code)));
    }
}

TEST(DecodePixel, EverySixteenBitWordSurvivesReEncoding)
{
    for (int word = 0; word < 65536; ++word) {
        const std::uint8_t stored[2] = { static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8) };
        const Pixel pixel = DecodePixel(16, stored);
        // The explicit length keeps zero bytes, which occur in words such as 0x0008.
        const Bytes expected(reinterpret_cast<const char*>(stored), 2);
        // The assertion stops at the first bad word, so a systematic error does not report
        // thousands of failures.
        ASSERT_EQ(EncodePreparedPixel(PreparePixel(pixel, false, 0x88), 16), expected) << word;
    }
}

} // namespace
} // namespace pictavo
