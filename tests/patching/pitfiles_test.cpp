// std
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "patching/freespace.h"
#include "patching/pitfiles.h"

namespace pictavo {
namespace {

// Checks the helpers behind picture files and the rebuilding of a whole picture table with its
// data area. RebuildPit takes pictures in table order, lays their data one after the other from a
// start offset, and returns the entries, the data and whether the limit was crossed. The sources
// hold only views made by this function, so the bytes behind them must outlive the call to
// RebuildPit.
std::span<const std::uint8_t> Span(const Bytes& bytes)
{
    return { reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size() };
}

TEST(OffsetFileName, SevenDigitsAtLeast)
{
    EXPECT_EQ(OffsetFileName(0x8FC50), "0x008FC50.bin");
    // This offset already has seven digits and gets no leading zero.
    EXPECT_EQ(OffsetFileName(0x1234560), "0x1234560.bin");
    EXPECT_EQ(OffsetFileName(0), "0x0000000.bin");
}

TEST(FullflashStretch, CutAtTheEndOfTheFullflash)
{
    const ByteSource flash = ByteSource::fromBytes("0123456789");
    // The end is not included: 2 to 5 gives three bytes. An end beyond the flash is cut, and an
    // end before the start gives nothing.
    EXPECT_EQ(FullflashStretch(flash, 2, 5), "234");
    EXPECT_EQ(FullflashStretch(flash, 8, 20), "89");
    EXPECT_EQ(FullflashStretch(flash, 5, 2), "");
}

TEST(EmptyPicture, OnePixelOfTypeOneAndSixteenZeroBytes)
{
    const Bytes file = EmptyPictureFile();
    ASSERT_EQ(file.size(), 48u);
    // The lengths are given because the text contains zero bytes, at which a plain string would
    // stop. Width, height and type are the three ones in the middle part.
    EXPECT_EQ(file, Bytes("GraphPatchFile_2", 16) + Bytes("\0\0\0\0\1\0\1\0\1\0\0\0\0\0\0\0", 16) + Bytes(16, '\0'));
}

TEST(RebuildPit, PacksPicturesFromTheFirstOffsetOn)
{
    const Bytes first(48, '\x41');
    // Takes up 32 bytes in the area, so the third picture starts at 0x200050 and not at 0x200044.
    const Bytes odd(20, '\x42'); // a file whose length is no multiple of 16
    const Bytes last(16, '\x43');
    const RebuildSource sources[] = { { GpfHeader { 16, 32, 0x85, 0, true }, Span(first), 48 },
        { GpfHeader { 1, 1, 0x01, 0, true }, Span(odd), 20 },
        { GpfHeader { 200, 100, 0x88, 0, false }, Span(last), 16 } };
    std::vector<int> progress;
    // The limit is exactly the 96 bytes needed, which still counts as fitting. Progress is
    // reported once per picture, counting from 1.
    const RebuiltPit rebuilt = RebuildPit(
        EntryLayout::Short, sources, 0x200000, 0x200000 + 48 + 32 + 16, [&](int done) { progress.push_back(done); });
    EXPECT_FALSE(rebuilt.tooLarge);
    EXPECT_EQ(progress, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(rebuilt.table,
        Bytes("\x10\x20\x85\x00", 4) + FlashAddressBytes(0x200000) + Bytes("\x01\x01\x01\x00", 4)
            + FlashAddressBytes(0x200030) + Bytes("\xC8\x64\x88\x00", 4) + FlashAddressBytes(0x200050));
    EXPECT_EQ(rebuilt.area, first + odd + Bytes(12, '\0') + last);
}

TEST(RebuildPit, StopsAfterThePictureThatCrossesTheLimit)
{
    const Bytes data(32, '\x41');
    const RebuildSource sources[] = { { GpfHeader { 1, 1, 0x01, 0, true }, Span(data), 32 },
        { GpfHeader { 1, 1, 0x01, 0, true }, Span(data), 32 }, { GpfHeader { 1, 1, 0x01, 0, true }, Span(data), 32 } };
    // The second picture ends at 64 bytes, beyond the limit of 48. It is still part of the result,
    // but the third is not: two entries of eight bytes and 64 bytes of data.
    const RebuiltPit rebuilt = RebuildPit(EntryLayout::Short, sources, 0x1000, 0x1000 + 48, [](int) {});
    EXPECT_TRUE(rebuilt.tooLarge);
    EXPECT_EQ(rebuilt.table.size(), 16u);
    EXPECT_EQ(rebuilt.area.size(), 64u);
}

// The old area ends with the last picture's data, which need not fill its
// last 16 bytes: a rebuilt last picture that ends there fits, and its
// padding is not written over what follows the area.
TEST(RebuildPit, LastPictureMayEndWithTheOldDataInsideItsPadding)
{
    const Bytes first(32, '\x41');
    const Bytes last = Bytes(20, '\x42') + Bytes(12, '\0');
    const RebuildSource sources[] = { { GpfHeader { 1, 1, 0x01, 0, true }, Span(first), 32 },
        { GpfHeader { 1, 1, 0x01, 0, true }, Span(last), 20 } };
    // The data end at 32 + 20 = 52 bytes, so a limit of 52 fits and 51 does not. A limit of 60
    // keeps 8 of the 12 padding bytes. When the result is too large, nothing is cut off.
    struct Case {
        std::int64_t limit;
        bool tooLarge;
        Bytes area;
    };
    const Case cases[] = {
        { 0x1000 + 52, false, first + last.substr(0, 20) },
        { 0x1000 + 60, false, first + last.substr(0, 28) },
        { 0x1000 + 64, false, first + last },
        { 0x1000 + 51, true, first + last },
    };
    for (const Case& c : cases) {
        const RebuiltPit rebuilt = RebuildPit(EntryLayout::Short, sources, 0x1000, c.limit, [](int) {});
        EXPECT_EQ(rebuilt.tooLarge, c.tooLarge) << c.limit;
        EXPECT_EQ(rebuilt.area, c.area) << c.limit;
        EXPECT_EQ(rebuilt.table.size(), 16u) << c.limit;
    }
}

TEST(RebuildPit, TwelveByteEntriesHoldSixteenBitSizes)
{
    const Bytes data(16, '\0');
    // A height of 320 needs the second byte that the long layout has for it.
    const RebuildSource source { GpfHeader { 240, 320, 0x8A, 0, true }, Span(data), 16 };
    const RebuiltPit rebuilt = RebuildPit(EntryLayout::Long, std::span(&source, 1), 0x1234560, 0x2000000, [](int) {});
    EXPECT_EQ(BytesToHex(rebuilt.table, false), "F00040018A000000604523A1");
}

} // namespace
} // namespace pictavo
