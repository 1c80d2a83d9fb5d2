// std
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "patching/patchtext.h"
#include "patching/pngpatch.h"
#include "support/patchapplier.h"

namespace pictavo {
namespace {

// Checks the replacement of a PNG that lies directly in the fullflash, without a table entry. The
// file name gives the offset, FindPngEnd looks from there for the end of the old PNG, PngFits
// decides whether the new one may take its place, and PngBlock writes the patch. The block tests
// apply that patch and compare the whole flash. The fixture starts the old PNG at 0x1A2F0 and
// makes it 1000 bytes long.
constexpr std::int64_t kPng = 0x1A2F0;
constexpr std::int64_t kOldLength = 1000;

// An old PNG of 1000 bytes at 0x1A2F0 ending in IEND and its checksum, then
// the given bytes.
Bytes FlashWithPng(const Bytes& after = Bytes(16, '\xFF'))
{
    Bytes bytes(0x20000, '\x11');
    Bytes png(kOldLength, '\x22');
    // IEND starts at 992 and its checksum takes the last four bytes, so the PNG ends at exactly
    // 1000.
    png.replace(kOldLength - 8, 8, "IEND\xAE\x42\x60\x82");
    bytes.replace(kPng, kOldLength, png);
    bytes.replace(kPng + kOldLength, after.size(), after);
    return bytes;
}

Bytes NewPng(std::int64_t length)
{
    Bytes png(static_cast<std::size_t>(length), '\0');
    // The values run from 0x30 to 0x6F and differ from the old PNG, its surroundings and erased
    // bytes.
    for (std::int64_t i = 0; i < length; ++i)
        png[static_cast<std::size_t>(i)] = static_cast<char>(0x30 + i % 0x40);
    return png;
}

TEST(PngName, HexadecimalNameGivesTheOffset)
{
    const auto png = ParsePngName("0001A2F0.png");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->name, "0001A2F0");
    EXPECT_EQ(png->offset, 0x1A2F0);
    EXPECT_EQ(ParsePngName("1a2f.PNG")->offset, 0x1A2F);
    // The last name has 17 digits and is refused for its length, though its value is small. A
    // sign, a space or a missing number is refused too.
    for (const char* bad : { ".png", "png", "", "0001A2G0.png", "0001 2F0.png", "-1A2F0.png", "00000000000000001.png" })
        EXPECT_FALSE(ParsePngName(bad)) << bad;
}

TEST(PngEnd, FirstIendAfterTheOffsetPlusItsChecksum)
{
    const ByteSource flash = ByteSource::fromBytes(FlashWithPng());
    EXPECT_EQ(FindPngEnd(flash, kPng), kPng + kOldLength);
}

TEST(PngEnd, IendAcrossTwoWindowsIsFound)
{
    // At 509 to 511 the four letters lie across the 512th byte after the start, while at 508 they
    // end right there.
    for (std::int64_t at : { 508, 509, 510, 511, 1003, 1004 }) {
        Bytes bytes(0x2000, '\x11');
        bytes.replace(static_cast<std::size_t>(0x100 + at), 4, "IEND");
        EXPECT_EQ(FindPngEnd(ByteSource::fromBytes(bytes), 0x100), 0x100 + at + 8) << at;
    }
}

TEST(PngEnd, NoIendOrOneWithoutRoomForItsChecksum)
{
    const Bytes bytes(0x1000, '\x11');
    EXPECT_FALSE(FindPngEnd(ByteSource::fromBytes(bytes), 0));
    Bytes tail = bytes;
    // The letters fit, but with the checksum the PNG would end at 0x1002, two bytes beyond the
    // flash.
    tail.replace(0xFFA, 4, "IEND");
    EXPECT_FALSE(FindPngEnd(ByteSource::fromBytes(tail), 0));
    EXPECT_FALSE(FindPngEnd(ByteSource::fromBytes(bytes), 0x2000));
}

TEST(PngFits, UpToTwoMoreBytesWhenThoseAreErased)
{
    const ByteSource erased = ByteSource::fromBytes(FlashWithPng());
    const std::int64_t end = kPng + kOldLength;
    EXPECT_TRUE(PngFits(erased, kPng, end, 980));
    EXPECT_TRUE(PngFits(erased, kPng, end, 1000));
    EXPECT_TRUE(PngFits(erased, kPng, end, 1002));
    // Three more bytes are refused although 16 erased ones follow, so the limit is two, however
    // much is free.
    EXPECT_FALSE(PngFits(erased, kPng, end, 1003));
    // Only the first byte after the PNG is erased: one more byte fits, a second would overwrite
    // the 00.
    const ByteSource used = ByteSource::fromBytes(FlashWithPng(Bytes("\xFF\x00", 2)));
    EXPECT_TRUE(PngFits(used, kPng, end, 1001));
    EXPECT_FALSE(PngFits(used, kPng, end, 1002));
}

// A new length and the lines that follow its full lines of 16 new bytes. The old PNG is always
// 1000 bytes, so the lines reach 1000 or, for a longer PNG, its own end.
struct BlockCase {
    std::int64_t newLength;
    std::vector<int> tail; // byte counts of the lines after the full ones
};

class PngBlockCases : public ::testing::TestWithParam<BlockCase> { };

TEST_P(PngBlockCases, WritesTheNewPngAndErasesTheRest)
{
    const BlockCase& c = GetParam();
    const Bytes original = FlashWithPng();
    const ByteSource flash = ByteSource::fromBytes(original);
    const Bytes png = NewPng(c.newLength);
    const std::string block = PngBlock(flash, { "0001A2F0", kPng }, kPng + kOldLength, png);
    EXPECT_EQ(block.substr(0, 38), "\r\n; ##### PNG Picture 0001A2F0 #####\r\n");
    const auto applied = test::ApplyPatch(original, test::SGoldFixturePatchHeader() + block);
    ASSERT_TRUE(applied.ok()) << applied.error;
    const std::size_t full = static_cast<std::size_t>(c.newLength / 16);
    ASSERT_EQ(applied.lines.size(), full + c.tail.size());
    for (std::size_t i = 0; i < applied.lines.size(); ++i)
        EXPECT_EQ(applied.lines[i].count, i < full ? 16 : c.tail[i - full]) << i;
    // The patch covers the longer of the two PNGs: 1000 bytes for a new one of 980, 1002 for one
    // of 1002.
    const auto written = static_cast<std::size_t>(std::max(c.newLength, kOldLength));
    Bytes expected = original;
    expected.replace(kPng, static_cast<std::size_t>(c.newLength), png);
    // What is left of the old PNG must become 0xFF, so that no old data stay behind the new end.
    if (c.newLength < kOldLength)
        expected.replace(kPng + c.newLength, static_cast<std::size_t>(kOldLength - c.newLength),
            Bytes(static_cast<std::size_t>(kOldLength - c.newLength), '\xFF'));
    EXPECT_EQ(applied.flash, expected);
    EXPECT_EQ(applied.lines.back().offset + applied.lines.back().count, kPng + static_cast<std::int64_t>(written));
}

// With 980 bytes there are 61 full lines; the next holds the last 4 new bytes and 12 erased ones,
// and a line of 8 reaches 1000.
INSTANTIATE_TEST_SUITE_P(Lengths, PngBlockCases,
    ::testing::Values(BlockCase { 1000, { 8 } }, BlockCase { 980, { 16, 8 } }, BlockCase { 992, { 8 } },
        BlockCase { 1002, { 10 } }, BlockCase { 960, { 16, 16, 8 } },
        BlockCase { 10,
            [] {
                // Ten bytes fill no line, so all 63 lines belong to the tail: 62 times 16 is 992,
                // and 8 more make 1000.
                std::vector<int> tail(62, 16);
                tail.push_back(8);
                return tail;
            }() }),
    [](const auto& info) { return "New" + std::to_string(info.param.newLength); });

} // namespace
} // namespace pictavo
