// std
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "picture/gpfcodec.h"

namespace pictavo {
namespace {

// Checks how DecodePicture turns stored bytes into pixels, for compressed and raw data, data that
// ends early and sizes it refuses. Every test sends literal bytes through Decode, which runs one
// decode and returns the status, the buffer and the cursor state together. The tests then compare
// pixels, the byte count in dataSize and the cursor position. Refusal tests start from a buffer
// that already holds something and expect it back unchanged, with the cursor unmoved.
const Pixel kBlack { 0, 0, 0, 0 };
// Differs from black and white in every channel, so finding it after a refused decode shows that
// the pixel was not overwritten.
const Pixel kEarlierPicture { 1, 2, 3, 4 };
const Pixel kWhite { 255, 255, 255, 0 };

// The cursor lives only inside Decode, so its final position and end flag are copied out next to
// the buffer.
struct Decoded {
    DecodeStatus status;
    PictureBuffer buffer;
    std::int64_t position;
    bool passedEnd;
};

// The buffer comes in by value, so a test can seed it with an earlier picture and inspect the
// returned copy. The picture number passed on is fixed at 7, which tells a newly stored number
// from an earlier one.
Decoded Decode(const Bytes& data, int width, int height, bool compressed, int depth, std::int64_t start = 0,
    PictureBuffer buffer = {})
{
    const ByteSource source = ByteSource::fromBytes(data);
    ByteCursor cursor(source, start);
    const DecodeStatus status = DecodePicture(buffer, 7, width, height, compressed, depth, cursor);
    return { status, std::move(buffer), cursor.position(), cursor.passedEnd() };
}

// Reads straight from the grid without consulting buffer.width, so a test may ask for just the
// start of a row.
std::vector<Pixel> Row(const PictureBuffer& buffer, int y, int count)
{
    std::vector<Pixel> row;
    for (int x = 0; x < count; ++x)
        row.push_back(buffer.at(x, y));
    return row;
}

TEST(Decoder, CompressedEightBitRepeatThenLiteral)
{
    // 0x03 repeats the next pixel three times, and 0xFF announces 256 - 255 = 1 literal pixel,
    // 0x1F. That fills the 2x2 picture after four bytes, so 0x55 stays unread.
    const Decoded d = Decode(Bytes("\x03\xC0\xFF\x1F\x55", 5), 2, 2, true, 8);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(0, 0), kTransparencyMarker);
    EXPECT_EQ(d.buffer.at(1, 0), kTransparencyMarker);
    EXPECT_EQ(d.buffer.at(0, 1), kTransparencyMarker);
    EXPECT_EQ(d.buffer.at(1, 1), (Pixel { 0, 255, 255, 0 }));
    EXPECT_EQ(d.buffer.dataSize, 4);
    EXPECT_EQ(d.position, 4);
    EXPECT_EQ(d.buffer.width, 2);
    EXPECT_EQ(d.buffer.height, 2);
    EXPECT_EQ(d.buffer.number, 7);
    EXPECT_FALSE(d.buffer.alpha);
}

// The name becomes part of the gtest name, so it must be unique and purely alphanumeric. dataSize
// is the expected number of bytes consumed, control bytes included; surplus bytes in data show
// where reading stops.
struct GroupCase {
    std::string name;
    Bytes data;
    int width;
    int height;
    int depth;
    std::int64_t dataSize;
};

class DataSize : public testing::TestWithParam<GroupCase> { };

TEST_P(DataSize, ComesFromTheGroupsRead)
{
    const GroupCase& c = GetParam();
    const Decoded d = Decode(c.data, c.width, c.height, true, c.depth);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.dataSize, c.dataSize);
    EXPECT_EQ(d.position, c.dataSize);
}

// 0x80 is the longest literal group, 256 - 128 = 128 pixels. The 20 bytes after it must stay
// unread.
const Bytes k128Literal = Bytes("\x80") + Bytes(128, '\x03') + Bytes(20, '\x01');

// A zero repeat places no pixel but still consumes its pixel bytes: at 16 bit, 00 11 22 takes
// three bytes and 02 33 44 three more, giving 6. A run of 127 over a 3x2 picture still counts as
// one group of 2 bytes. Data with zero bytes needs the explicit length, since a plain literal
// would end at the first zero.
INSTANTIATE_TEST_SUITE_P(Groups, DataSize,
    testing::Values(GroupCase { "literal80Carries128", k128Literal, 128, 1, 8, 129 },
        GroupCase { "literalFFCarriesOne", Bytes("\xFF\x01\xFF\x02\x09", 5), 2, 1, 8, 4 },
        GroupCase { "zeroRepeatStillReadsItsPixel", Bytes("\x00\x11\x22\x02\x33\x44\x77", 7), 2, 1, 16, 6 },
        GroupCase {
            "lastGroupEndingAtLastPixelStops", Bytes("\x04\x12\x34\x56\x78", 5) + Bytes(30, '\x01'), 2, 2, 24, 5 },
        GroupCase { "runPastTheLastRowIsOneGroup", Bytes("\x7F\x05\x01\x01", 4), 3, 2, 8, 2 },
        GroupCase { "twelveBitGroups", Bytes("\x02\xFF\x0F\xFF\x21\x03", 6), 3, 1, 12, 6 },
        GroupCase { "oneBitBytes", Bytes("\x55\xC5\x85", 3), 17, 1, 1, 3 }),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST(Decoder, CompressedOneBit)
{
    // A clear top bit means seven literal pixels, 1 for black: 0x55 gives 1010101. A set top bit
    // means a run, with bit 6 as the colour and the low six bits as the length. 0xC0 is a black
    // run of length 0, which costs a byte and places nothing; 0xC5 is five black and 0x85 five
    // white, so 7 + 0 + 5 + 5 = 17.
    const Decoded d = Decode(Bytes("\x55\xC0\xC5\x85", 4), 17, 1, true, 1);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    const std::vector<Pixel> expected = { kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kBlack, kBlack,
        kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite };
    EXPECT_EQ(Row(d.buffer, 0, 17), expected);
    EXPECT_EQ(d.buffer.dataSize, 4);
}

TEST(Decoder, CompressedOneBitLiteralContinuesOnTheNextRow)
{
    // 0x84: four white, then seven literal pixels from x = 4 of a 7-wide row.
    const Decoded d = Decode(Bytes("\x84\x7F", 2), 7, 2, true, 1);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(Row(d.buffer, 0, 7), (std::vector<Pixel> { kWhite, kWhite, kWhite, kWhite, kBlack, kBlack, kBlack }));
    EXPECT_EQ(Row(d.buffer, 1, 4), (std::vector<Pixel> { kBlack, kBlack, kBlack, kBlack }));
    // The zero read past the end acts as a literal group of seven white pixels. Three of them
    // complete this row and end the picture.
    EXPECT_EQ(Row(d.buffer, 1, 7), (std::vector<Pixel> { kBlack, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite }));
    EXPECT_EQ(d.position, 3) << "the zero byte read past the end is the last one";
}

TEST(Decoder, UncompressedOneBitRowsStartOnNewBytes)
{
    // Width 10: two bytes per row, bits 5..0 of the second byte ignored.
    const Decoded d = Decode(Bytes("\xAA\x7F\x00\x80\xFF", 5), 10, 2, false, 1);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(Row(d.buffer, 0, 10),
        (std::vector<Pixel> { kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kWhite, kBlack }));
    EXPECT_EQ(Row(d.buffer, 1, 10),
        (std::vector<Pixel> { kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kBlack, kWhite }));
    EXPECT_EQ(d.buffer.dataSize, 4);
    EXPECT_EQ(d.position, 4);
}

TEST(Decoder, UncompressedTwelveBitUsesTheTwelveBitRule)
{
    // The words are stored low byte first: 0x0FFF is the marker, while 0x0FFE splits into F, F, E
    // and scales by 17 to 255, 255, 238.
    const Decoded d = Decode(Bytes("\xFF\x0F\xFE\x0F", 4), 2, 1, false, 12);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(0, 0), kTransparencyMarker);
    EXPECT_EQ(d.buffer.at(1, 0), (Pixel { 255, 255, 238, 0 }));
}

TEST(Decoder, UncompressedTwentyFourBitKeepsAlpha)
{
    // Bytes are stored in the order blue, green, red, alpha.
    const Decoded d = Decode(Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 1, 2, false, 24);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(0, 0), (Pixel { 3, 2, 1, 4 }));
    EXPECT_EQ(d.buffer.at(0, 1), (Pixel { 7, 6, 5, 8 }));
    EXPECT_TRUE(d.buffer.alpha);
    EXPECT_EQ(d.buffer.dataSize, 8);
}

TEST(Decoder, UncompressedReadsPastTheEndAsZero)
{
    // Four 16-bit pixels need 8 bytes, but only one pixel is present. The missing bytes still
    // count in dataSize and position.
    const Decoded d = Decode(Bytes("\xFF\xFF", 2), 2, 2, false, 16);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(0, 0), kWhite);
    EXPECT_EQ(d.buffer.at(1, 0), kBlack);
    EXPECT_EQ(d.buffer.at(1, 1), kBlack);
    EXPECT_EQ(d.buffer.dataSize, 8);
    EXPECT_EQ(d.position, 8);
    EXPECT_TRUE(d.passedEnd);
}

TEST(Decoder, TruncatedCompressedDataEndsWithTheGroupThatPassedTheEnd)
{
    // The literal group wants three 16-bit pixels; the file ends inside it.
    const Decoded d = Decode(Bytes("\xFD\xFF\xFF\x00", 4), 4, 4, true, 16);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(0, 0), kWhite);
    EXPECT_EQ(d.buffer.at(1, 0), kBlack);
    EXPECT_EQ(d.buffer.dataSize, 7);
    EXPECT_EQ(d.buffer.width, 4);
    EXPECT_EQ(d.buffer.height, 4);
    EXPECT_TRUE(d.passedEnd);
}

TEST(Decoder, DataThatStartsPastTheEndReadsOneGroup)
{
    const Decoded d = Decode(Bytes("\x01\x02", 2), 10, 10, true, 8, 100);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.dataSize, 2) << "a zero repeat control and its zero pixel";
}

TEST(Decoder, RunPastTheLastRowGoesToTheNextGridRow)
{
    // Five pixels in a 2-wide picture fill rows 0 and 1 and the first cell of row 2. The grid has
    // room below the one-row picture, so the surplus is written there.
    const Decoded d = Decode(Bytes("\x05\xFF", 2), 2, 1, true, 8);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.at(1, 1), kWhite);
    EXPECT_EQ(d.buffer.at(0, 2), kWhite);
    EXPECT_EQ(d.buffer.at(1, 2), Pixel {});
}

TEST(Decoder, RunPastTheLastGridRowIsDropped)
{
    // The literal covers rows 0 to 126 and the two repeats rows 127 to 253 and 254 to 380. Row 320
    // is the last one in the grid, so the final 60 pixels have no place. The trailing 01 01 is not
    // read.
    const Bytes data = Bytes("\x81") + Bytes(127, '\x03') + "\x7F\xFF\x7F\xFF\x01\x01";
    const Decoded d = Decode(data, 1, 321, true, 8);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.height, 321);
    EXPECT_EQ(d.buffer.at(0, 320), kWhite);
    EXPECT_EQ(d.buffer.dataSize, 128 + 2 * 2);
}

TEST(Decoder, PictureWiderThanTheGridIsRefusedBeforeAnyPixelIsPlaced)
{
    // Each field gets a value that differs from what the decode call passes or would compute, so a
    // partial update would show.
    PictureBuffer before;
    before.width = 5;
    before.height = 6;
    before.number = 3;
    before.dataSize = 99;
    before.at(0, 0) = kEarlierPicture;
    // Width 242 is one column more than the grid holds.
    const Decoded d = Decode(Bytes("\x7F\xFF\x7F\xFF\x7F\xFF", 6), 242, 1, true, 8, 0, before);
    ASSERT_EQ(d.status, DecodeStatus::TooLarge);
    EXPECT_EQ(d.position, 0);
    EXPECT_EQ(d.buffer.at(0, 0), kEarlierPicture);
    EXPECT_EQ(d.buffer.at(240, 0), Pixel {});
    EXPECT_EQ(d.buffer.width, 5);
    EXPECT_EQ(d.buffer.height, 6);
    EXPECT_EQ(d.buffer.number, 3);
    EXPECT_EQ(d.buffer.dataSize, 99);
    EXPECT_FALSE(d.buffer.alpha);
}

struct RefusedSizeCase {
    int width;
    int height;
    bool compressed;
    int depth;
    DecodeStatus status;
};

TEST(Decoder, EveryKindRefusesAPictureTheGridCannotHoldAndLeavesTheBufferAsItWas)
{
    const std::vector<RefusedSizeCase> cases = {
        { 241, 322, true, 8, DecodeStatus::TooLarge },
        { 241, 322, false, 8, DecodeStatus::TooLarge },
        { 242, 1, false, 24, DecodeStatus::TooLarge },
        { 241, 400, false, 1, DecodeStatus::TooLarge },
        { 300, 2, true, 1, DecodeStatus::TooLarge },
        // Without a column x never wraps, without a row the 1-bit rows never
        // end: both used to run off the grid after placing pixels.
        { 0, 5, true, 16, DecodeStatus::EmptySize },
        { 0, 0, true, 8, DecodeStatus::EmptySize },
        { 10, 0, false, 1, DecodeStatus::EmptySize },
        { 10, -1, false, 1, DecodeStatus::EmptySize },
        { -300, -300, false, 8, DecodeStatus::EmptySize },
    };
    for (const RefusedSizeCase& c : cases) {
        PictureBuffer before;
        before.at(0, 0) = kEarlierPicture;
        // There is plenty of input, so a refusal can only come from the size. Position 0 confirms
        // that the check precedes the first read.
        const Decoded d = Decode(Bytes(40000, '\x7F'), c.width, c.height, c.compressed, c.depth, 0, before);
        EXPECT_EQ(d.status, c.status) << c.width << "x" << c.height << " depth " << c.depth;
        EXPECT_EQ(d.position, 0) << c.width << "x" << c.height << " depth " << c.depth;
        EXPECT_EQ(d.buffer.at(0, 0), kEarlierPicture) << c.width << "x" << c.height << " depth " << c.depth;
        EXPECT_EQ(d.buffer.width, 0);
    }
}

TEST(Decoder, LargestPictureFits)
{
    const Decoded d = Decode(Bytes(241 * 321 * 2, '\x12'), 241, 321, false, 16);
    ASSERT_EQ(d.status, DecodeStatus::Decoded);
    EXPECT_EQ(d.buffer.dataSize, 241 * 321 * 2);
}

TEST(Decoder, UnsupportedDepthReadsNothing)
{
    // Depth 0 is what TypeInfoFromCode reports for codes without a known depth.
    PictureBuffer before;
    before.width = 9;
    const Decoded d = Decode(Bytes("\x01\x02", 2), 2, 2, true, 0, 0, before);
    EXPECT_EQ(d.status, DecodeStatus::UnsupportedDepth);
    EXPECT_EQ(d.position, 0);
    EXPECT_EQ(d.buffer.width, 9);
}

} // namespace
} // namespace pictavo
