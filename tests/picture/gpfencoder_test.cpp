// std
#include <random>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {
namespace {

// Checks EncodePicture in two ways: small rows must give exact bytes, and random pictures must
// survive encoding followed by DecodePicture. RowPicture and Encode turn a list of pixels into a
// one-row picture and its bytes for the exact cases. For the round trips, RandomPicture supplies
// the source and Expected works out the reduced colour of each pixel. The 1-bit types have round
// trips of their own, because their pixels are decoded from single bits through DecodeBitPixel.
PictureBuffer RowPicture(const std::vector<Pixel>& row, bool alpha = false)
{
    PictureBuffer buffer;
    for (std::size_t x = 0; x < row.size(); ++x)
        buffer.at(static_cast<int>(x), 0) = row[x];
    buffer.width = static_cast<std::int16_t>(row.size());
    buffer.height = 1;
    buffer.alpha = alpha;
    return buffer;
}

// Passes alpha both as the buffer's flag and as the encoder's argument, so the two agree.
Bytes Encode(const std::vector<Pixel>& row, int typeCode, bool alpha = false)
{
    const PictureBuffer buffer = RowPicture(row, alpha);
    return EncodePicture(buffer, buffer.width, 1, typeCode, alpha);
}

Pixel Grey(int level)
{
    const auto v = static_cast<std::uint8_t>(level);
    return { v, v, v, 0 };
}

// Only neighbours differ: the row alternates black and white. That is enough to keep the encoder
// from finding a repeat, so the whole row becomes literal groups.
std::vector<Pixel> Distinct(int count)
{
    std::vector<Pixel> row;
    for (int i = 0; i < count; ++i)
        row.push_back(Grey(i % 2 == 0 ? 0 : 255));
    return row;
}

// The 8-bit codes of Distinct(count).
Bytes AlternatingBytes(int count)
{
    // Black is stored as 0x00 and white as 0xFF, so the bytes alternate just as the pixels do.
    Bytes bytes;
    for (int i = 0; i < count; ++i)
        bytes += i % 2 == 0 ? '\x00' : '\xFF';
    return bytes;
}

// Pure red, green and blue are easy to spot in the expected bytes: 0xE0, 0x1C and 0x03 at 8 bit,
// and the words 0xF800, 0x07E0 and 0x001F, low byte first, at 16 bit.
const Pixel kA { 255, 0, 0, 0 };
const Pixel kB { 0, 255, 0, 0 };
const Pixel kC { 0, 0, 255, 0 };

// The row is encoded with height 1. In typeCode a high digit of 8 selects compression and the low
// digit the depth, so 0x85 is compressed 8 bit and 0x05 raw 8 bit.
struct GroupCase {
    std::string name;
    std::vector<Pixel> row;
    int typeCode;
    Bytes expected;
};

class Groups : public testing::TestWithParam<GroupCase> { };

TEST_P(Groups, EncodeByteExact)
{
    EXPECT_EQ(Encode(GetParam().row, GetParam().typeCode), GetParam().expected);
}

// Both kinds of group stop at 127 pixels: 130 equal pixels give 7F and 03, while 128 leave one
// pixel that becomes a literal, FF. Repeats are found on stored values, so red 250 and red 255
// share the 12-bit word 0x0F00 and form one group. In compressed 1 bit, a literal byte holds seven
// pixels and a run up to 63: ten black give 0x80 + 0x40 + 10 = 0xCA, and 70 white give 0xBF and
// 0x87. Spare bits are ones in raw 1-bit rows but zeros in a compressed literal.
INSTANTIATE_TEST_SUITE_P(Encoder, Groups,
    testing::Values(GroupCase { "repeatThenLiteral", { kA, kA, kB, kC }, 0x85, Bytes("\x02\xE0\xFE\x1C\x03", 5) },
        GroupCase { "repeatOf130", std::vector<Pixel>(130, kA), 0x85, Bytes("\x7F\xE0\x03\xE0", 4) },
        GroupCase { "repeatOf127EndsTheData", std::vector<Pixel>(127, kA), 0x85, Bytes("\x7F\xE0", 2) },
        GroupCase { "repeatOf128LeavesOneLiteral", std::vector<Pixel>(128, kA), 0x85, Bytes("\x7F\xE0\xFF\xE0", 4) },
        GroupCase { "literalOf128", Distinct(128), 0x85, Bytes("\x81") + AlternatingBytes(127) + "\xFF\xFF" },
        GroupCase { "singlePixel", { kB }, 0x88, Bytes("\xFF\xE0\x07", 3) },
        GroupCase { "literalEndedByEqualPair", { kA, kB, kB }, 0x85, Bytes("\xFF\xE0\x02\x1C", 4) },
        GroupCase { "literalThenRepeatAtTheEnd", { kA, kB, kC, kC, kC }, 0x8A,
            Bytes("\xFE\x00\x00\xFF\xFF\x00\xFF\x00\xFF\x03\xFF\x00\x00\xFF", 14) },
        GroupCase { "uncompressedSixteen", { kA, kC }, 0x08, Bytes("\x00\xF8\x1F\x00", 4) },
        GroupCase { "uncompressedEight", { kA, kB, kC }, 0x05, Bytes("\xE0\x1C\x03", 3) },
        GroupCase { "uncompressedTwentyFour", { kA }, 0x0A, Bytes("\x00\x00\xFF\xFF", 4) },
        GroupCase { "oneBitWidthTenFillsWithOnes",
            { Grey(0), Grey(255), Grey(0), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(0) },
            0x01, Bytes("\xA0\x7F", 2) },
        GroupCase { "oneBitWidthEightNeedsNoFill", std::vector<Pixel>(8, Grey(255)), 0x01, Bytes("\x00", 1) },
        GroupCase { "uncompressedTwelveKeepsWhiteApartFromTheMarker", { kA, Grey(255), kTransparencyMarker }, 0x07,
            Bytes("\x00\x0F\xFF\xFF\xFF\x0F", 6) },
        GroupCase { "twelveBitPixelsThatStoreAlikeRepeat", { { 250, 0, 0, 0 }, kA, kB }, 0x87,
            Bytes("\x02\x00\x0F\xFF\xF0\x00", 6) },
        GroupCase { "compressedOneBitRunOfBlack", std::vector<Pixel>(10, Grey(0)), 0x81, Bytes("\xCA", 1) },
        GroupCase {
            "compressedOneBitShortRowIsOneLiteralByte", { Grey(0), Grey(255), Grey(0) }, 0x81, Bytes("\x50", 1) },
        GroupCase { "compressedOneBitRunThenLiteral",
            { Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(0) }, 0x81,
            Bytes("\x88\x40", 2) },
        GroupCase { "compressedOneBitSixLikePixelsStayLiteral",
            { Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(255), Grey(0), Grey(0) }, 0x81,
            Bytes("\x01\x40", 2) },
        GroupCase {
            "compressedOneBitRunsStopAtSixtyThree", std::vector<Pixel>(70, Grey(255)), 0x81, Bytes("\xBF\x87", 2) }),
    [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST(Encoder, AlphaOnlyDifferenceCountsAtTwentyFourBitOnly)
{
    // Alpha 200 and 130 both count as opaque, so at 8 and 16 bit the two pixels store alike and
    // form one repeat of 1 + 1 or 1 + 2 bytes. At 24 bit the alpha byte is stored, which forces a
    // literal of two pixels: 1 + 2 * 4 = 9 bytes.
    const std::vector<Pixel> row = { { 10, 20, 30, 200 }, { 10, 20, 30, 130 } };
    EXPECT_EQ(Encode(row, 0x85, true).size(), 2u) << "one repeat group";
    EXPECT_EQ(Encode(row, 0x88, true).size(), 3u) << "one repeat group";
    EXPECT_EQ(Encode(row, 0x8A, true), Bytes("\xFE\x1E\x14\x0A\xC8\x1E\x14\x0A\x82", 9));
}

TEST(Encoder, OneBitRowsStartOnNewBytes)
{
    PictureBuffer buffer;
    buffer.width = 10;
    buffer.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            buffer.at(x, y) = Grey(255);
    // White is 0, so a row is eight zero bits, then two more and six filling ones: 00 3F. Packed
    // without a break, the 20 pixels would need only three bytes.
    EXPECT_EQ(EncodePicture(buffer, 10, 2, 0x01, false), Bytes("\x00\x3F\x00\x3F", 4));
}

TEST(Encoder, RefusesCodesOfNoDepth)
{
    // Neither low digit names a depth, with or without the compression digit, and the result is
    // empty instead of a partial encoding.
    const PictureBuffer buffer = RowPicture({ kA });
    EXPECT_EQ(EncodePicture(buffer, 1, 1, 0x02, false), "");
    EXPECT_EQ(EncodePicture(buffer, 1, 1, 0x83, false), "");
}

// Encoding then decoding gives back the prepared pixels at 24 bit and the
// reduced colours at 8, 12 and 16 bit, for pictures of every size up to the grid.
struct RoundTripKind {
    int typeCode;
    bool alpha;
};

class RoundTrip : public testing::TestWithParam<RoundTripKind> { };

// With runs on, two of three calls return the previous pixel, which gives the encoder repeats to
// find. One in ten new pixels takes the marker colour but keeps its random alpha, so that special
// value is exercised as well.
Pixel RandomPixel(std::mt19937& random, bool runs, const Pixel& previous)
{
    if (runs && random() % 3 != 0)
        return previous;
    std::uniform_int_distribution<int> byte(0, 255);
    // A braced list is evaluated from left to right, so the channels draw from the generator in a
    // fixed order.
    Pixel pixel { static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)),
        static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random)) };
    if (random() % 10 == 0)
        pixel = { kTransparencyMarker.r, kTransparencyMarker.g, kTransparencyMarker.b, pixel.a };
    return pixel;
}

PictureBuffer RandomPicture(std::mt19937& random, int width, int height, bool alpha)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.alpha = alpha;
    // Decided once per picture, so some pictures consist mostly of repeats and others mostly of
    // literals.
    const bool runs = random() % 2 == 0;
    Pixel previous;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.at(x, y) = previous = RandomPixel(random, runs, previous);
    return buffer;
}

// What the decoder should give back for one source pixel.
Pixel Expected(const Pixel& pixel, bool alpha, int typeCode)
{
    // Takes a single pixel through the same prepare, store and decode steps without any grouping.
    // A mismatch therefore points at groups or positions; whether the colours themselves are right
    // is checked by the pixel format tests.
    const std::uint32_t prepared = PreparePixel(pixel, alpha, typeCode);
    const int depth = TypeInfoFromCode(typeCode).depth;
    const Bytes stored = EncodePreparedPixel(prepared, depth);
    return DecodePixel(depth, reinterpret_cast<const std::uint8_t*>(stored.data()));
}

TEST_P(RoundTrip, DecodingGivesBackThePreparedOrReducedPixels)
{
    const RoundTripKind kind = GetParam();
    // The seed differs for each kind and is fixed, so a failing picture comes back on the next
    // run. For example, 0x85 with alpha gives 133 * 2 + 1 = 267.
    std::mt19937 random(static_cast<unsigned>(kind.typeCode * 2 + kind.alpha));
    // The fixed sizes cover a single pixel, the full 241x321 grid, and one full column and row.
    // The loop below adds 25 random sizes.
    std::vector<std::pair<int, int>> sizes = { { 1, 1 }, { 241, 321 }, { 240, 320 }, { 1, 321 }, { 241, 1 } };
    std::uniform_int_distribution<int> width(1, 241);
    std::uniform_int_distribution<int> height(1, 321);
    for (int i = 0; i < 25; ++i)
        sizes.emplace_back(width(random), height(random));
    const TypeInfo type = TypeInfoFromCode(kind.typeCode);
    for (const auto& [w, h] : sizes) {
        const PictureBuffer source = RandomPicture(random, w, h, kind.alpha);
        const ByteSource data = ByteSource::fromBytes(EncodePicture(source, w, h, kind.typeCode, kind.alpha));
        ByteCursor cursor(data);
        PictureBuffer decoded;
        ASSERT_EQ(DecodePicture(decoded, 1, w, h, type.compressed, type.depth, cursor), DecodeStatus::Decoded);
        // The decoder must use up exactly what the encoder wrote: no leftover group and no read
        // past the end.
        ASSERT_EQ(cursor.position(), data.size()) << w << "x" << h;
        ASSERT_EQ(decoded.dataSize, static_cast<double>(data.size()));
        // The assertion leaves the test at the first wrong pixel, since a full grid has 77361 of
        // them.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(decoded.at(x, y), Expected(source.at(x, y), kind.alpha, kind.typeCode))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Encoder, RoundTrip,
    testing::Values(RoundTripKind { 0x05, false }, RoundTripKind { 0x85, false }, RoundTripKind { 0x08, false },
        RoundTripKind { 0x88, false }, RoundTripKind { 0x0A, false }, RoundTripKind { 0x8A, false },
        RoundTripKind { 0x05, true }, RoundTripKind { 0x85, true }, RoundTripKind { 0x08, true },
        RoundTripKind { 0x88, true }, RoundTripKind { 0x0A, true }, RoundTripKind { 0x8A, true },
        RoundTripKind { 0x07, false }, RoundTripKind { 0x87, false }, RoundTripKind { 0x07, true },
        RoundTripKind { 0x87, true }),
    [](const testing::TestParamInfo<RoundTripKind>& info) {
        // Each code occurs once with and once without alpha, so the hex code plus the suffix gives
        // a unique test name.
        return "type" + HexText(static_cast<std::uint64_t>(info.param.typeCode), 2)
            + (info.param.alpha ? "alpha" : "opaque");
    });

TEST(Encoder, OneBitRoundTripKeepsBlackAndWhite)
{
    std::mt19937 random(5);
    const PictureBuffer source = RandomPicture(random, 13, 7, false);
    const ByteSource data = ByteSource::fromBytes(EncodePicture(source, 13, 7, 0x01, false));
    // Thirteen pixels need two bytes per row, and seven rows make 14.
    EXPECT_EQ(data.size(), 14);
    ByteCursor cursor(data);
    PictureBuffer decoded;
    ASSERT_EQ(DecodePicture(decoded, 1, 13, 7, false, 1, cursor), DecodeStatus::Decoded);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(decoded.at(x, y), DecodeBitPixel(PreparedPixelIsBlack(PreparePixel(source.at(x, y), false, 1))));
}

TEST(Encoder, CompressedOneBitRoundTripKeepsBlackAndWhiteAcrossRows)
{
    // Sizes such as 13x7 do not divide into groups of seven at the row ends, so groups have to
    // continue on the next row. The 1x1 picture leaves six spare bits in its only literal byte.
    std::mt19937 random(7);
    for (const auto& [w, h] : { std::pair { 13, 7 }, std::pair { 240, 320 }, std::pair { 1, 1 } }) {
        const PictureBuffer source = RandomPicture(random, w, h, false);
        const ByteSource data = ByteSource::fromBytes(EncodePicture(source, w, h, 0x81, false));
        ByteCursor cursor(data);
        PictureBuffer decoded;
        ASSERT_EQ(DecodePicture(decoded, 1, w, h, true, 1, cursor), DecodeStatus::Decoded);
        EXPECT_EQ(cursor.position(), data.size()) << w << "x" << h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(
                    decoded.at(x, y), DecodeBitPixel(PreparedPixelIsBlack(PreparePixel(source.at(x, y), false, 0x81))))
                    << w << "x" << h << " at " << x << "," << y;
    }
}

} // namespace
} // namespace pictavo
