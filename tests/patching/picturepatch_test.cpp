// std
#include <numeric>
#include <variant>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "patching/patchtext.h"
#include "patching/picturepatch.h"
#include "support/patchapplier.h"

namespace pictavo {
namespace {

// Checks how replacement pictures get a place in the fullflash and how their patch blocks are
// written. PlanPatch decides for each picture whether it stays in its slot or moves to free flash,
// and PictureBlock turns that placement into a title, a table line and data lines. Several tests
// then apply the resulting text to the same bytes it was made from and compare the outcome. The
// fixture keeps one table entry at 0x100, its data at 0x400 and erased flash from 0x2000 to
// 0x3000.
constexpr std::int64_t kEntry = 0x100;
constexpr std::int64_t kData = 0x400;
constexpr std::int64_t kFree = 0x2000;
constexpr std::int64_t kFlashSize = 0x3000;

// Picture data everywhere below the free flash, so that any byte a block
// changes by mistake shows.
Bytes FlashBytes()
{
    Bytes bytes(kFlashSize, '\xFF');
    // The values run from 0x20 to 0x6F, so none of them looks erased or like zero padding.
    for (std::int64_t i = 0; i < kFree; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(0x20 + i % 0x50);
    bytes.replace(kEntry, 8, Bytes("\x10\x10\x05\x00", 4) + FlashAddressBytes(kData));
    return bytes;
}

// D data bytes, then the zero padding of a replacement file.
Bytes FileData(std::int64_t dataSize)
{
    // The data run from 0x80 to 0xEF and thus share no value with the old flash pattern, the
    // padding or erased bytes. The outer remainder keeps a size that is already a multiple of 16
    // from gaining 16 zeros: 100 bytes get 12, 96 get none.
    Bytes data(static_cast<std::size_t>(dataSize), '\0');
    for (std::int64_t i = 0; i < dataSize; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<char>(0x80 + i % 0x70);
    return data + Bytes(static_cast<std::size_t>((16 - dataSize % 16) % 16), '\0');
}

ReplacementPicture Picture(std::int64_t dataSize, std::int64_t slot)
{
    // The picture always belongs to the fixture's entry; tests that need a second one change
    // number, entry and data offset. The slot is passed in freely and is not worked out from the
    // flash.
    ReplacementPicture picture;
    picture.number = 7;
    picture.entryOffset = kEntry;
    picture.dataOffset = kData;
    picture.slot = slot;
    picture.header = GpfHeader { 16, 32, 0x85, 7, true };
    picture.dataSize = dataSize;
    picture.data = FileData(dataSize);
    return picture;
}

PatchPlan Plan(const ByteSource& flash, EntryLayout layout, std::span<const ReplacementPicture> pictures)
{
    const PlanResult result = PlanPatch(flash, layout, pictures, kFree);
    // A function that returns a value cannot use ASSERT, so a failed plan is reported here and an
    // empty one returned; the callers' check of the placement count then ends the test.
    EXPECT_TRUE(std::holds_alternative<PatchPlan>(result));
    return std::holds_alternative<PatchPlan>(result) ? std::get<PatchPlan>(result) : PatchPlan {};
}

std::vector<int> LineCounts(const test::PatchApplication& applied)
{
    std::vector<int> counts;
    for (std::size_t i = 1; i < applied.lines.size(); ++i)
        counts.push_back(applied.lines[i].count);
    return counts;
}

std::vector<int> Counts(int fullLines, std::vector<int> last)
{
    // Counts(6, { 4 }) stands for six lines of 16 bytes and one of 4, 100 bytes in all.
    std::vector<int> counts(static_cast<std::size_t>(fullLines), 16);
    counts.insert(counts.end(), last.begin(), last.end());
    return counts;
}

// What the bytes after the picture data become, up to the end of what the block writes.
enum class After { Nothing, Zeros, Erased };

// One picture size against one slot size, with the data lines and trailing bytes expected from it.
// The picture stays in place as long as its data are no larger than the slot. changedAfterData can
// be smaller than what the lines cover, since a line may also repeat old bytes unchanged.
struct BlockCase {
    const char* name;
    std::int64_t dataSize;
    std::int64_t slot;
    bool inPlace;
    std::vector<int> lineCounts;
    std::int64_t changedAfterData; // bytes after the data that the patch changes
    After after;
};

class PictureBlockCases : public ::testing::TestWithParam<BlockCase> { };

TEST_P(PictureBlockCases, AppliesAndWritesExactlyTheSlotRule)
{
    const BlockCase& c = GetParam();
    const Bytes original = FlashBytes();
    const ByteSource flash = ByteSource::fromBytes(original);
    const ReplacementPicture picture = Picture(c.dataSize, c.slot);
    const PatchPlan plan = Plan(flash, EntryLayout::Short, std::span(&picture, 1));
    ASSERT_EQ(plan.placements.size(), 1u);
    const Placement placement = plan.placements[0];
    EXPECT_EQ(placement.inPlace, c.inPlace);
    EXPECT_EQ(placement.dataOffset, c.inPlace ? kData : kFree);
    // A moved picture uses up whole 16-byte units, always one more than its full lines: 101 bytes
    // take 7 units, or 112 bytes. A picture that stays takes nothing from the free flash.
    EXPECT_EQ(plan.freeSpacePosition, c.inPlace ? kFree : kFree + (c.dataSize / 16 + 1) * 16);

    // The block is made from the original bytes and applied to those same bytes, so its old side
    // matches them.
    const auto applied = test::ApplyPatch(
        original, test::SGoldFixturePatchHeader() + PictureBlock(flash, EntryLayout::Short, picture, placement));
    ASSERT_TRUE(applied.ok()) << applied.error;
    EXPECT_EQ(applied.titles, std::vector<std::string> { "; ##### Picture 007 #####" });
    ASSERT_FALSE(applied.lines.empty());
    // Ten characters of offset and colon, 16 digits, a space and 16 digits make 43, the width for
    // an entry of eight bytes.
    EXPECT_EQ(applied.lines[0].width, 43u);
    EXPECT_EQ(LineCounts(applied), c.lineCounts);

    const Bytes& patched = applied.flash;
    // The second byte goes from 0x10 to 0x20 and the third from 0x05 to 0x85; the address follows
    // the placement, even when that is the old one.
    EXPECT_EQ(patched.substr(kEntry, 8), Bytes("\x10\x20\x85\x00", 4) + FlashAddressBytes(placement.dataOffset));
    const auto at = static_cast<std::size_t>(placement.dataOffset);
    const auto size = static_cast<std::size_t>(c.dataSize);
    EXPECT_EQ(patched.substr(at, size), picture.data.substr(0, size));
    const auto changed = static_cast<std::size_t>(c.changedAfterData);
    // With After::Nothing the count is 0, so the filler chosen here has no effect.
    const char filler = c.after == After::Erased ? '\xFF' : '\0';
    EXPECT_EQ(patched.substr(at + size, changed), Bytes(changed, filler));
    // Everything else, the next picture above all, is as it was.
    Bytes expected = original;
    // The entry and the data have been checked above, so they are copied from the result; the
    // comparison of the whole flash then fails on a change anywhere else.
    expected.replace(kEntry, 8, patched.substr(kEntry, 8));
    expected.replace(at, size + changed, patched.substr(at, size + changed));
    EXPECT_EQ(patched, expected);
}

// A rest of 15 bytes is the special case. In place with room, 111 bytes in a slot of 200 rewrite
// the whole slot as 12 lines and 8 bytes, the last 89 erased; moved, they get one zero and end on
// a full line. Other odd rests are made even, so 101 bytes end with a line of 6. A picture under
// 16 bytes gets a full line. Where such a line reaches past the slot, the bytes there keep their
// old value, as with 10 bytes in a slot of 12: two zeros, then four old bytes.
INSTANTIATE_TEST_SUITE_P(Slots, PictureBlockCases,
    ::testing::Values(BlockCase { "RoomToSpare", 100, 200, true, Counts(6, { 4 }), 0, After::Nothing },
        BlockCase { "ExactSixLines", 96, 200, true, Counts(6, {}), 0, After::Nothing },
        BlockCase { "FifteenLeftErasesTheSlot", 111, 200, true, Counts(12, { 8 }), 89, After::Erased },
        BlockCase { "FifteenLeftSlotOnBoundary", 111, 208, true, Counts(13, {}), 97, After::Erased },
        BlockCase { "MovedOddRest", 101, 50, false, Counts(6, { 6 }), 1, After::Zeros },
        BlockCase { "MovedFifteenLeft", 111, 110, false, Counts(7, {}), 1, After::Zeros },
        BlockCase { "TinyPictureOneFullLine", 10, 40, true, Counts(1, {}), 6, After::Zeros },
        BlockCase { "FillsItsSlotExactly", 96, 96, true, Counts(6, {}), 0, After::Nothing },
        BlockCase { "OddRestFillsSlotKeepsNextByte", 101, 101, true, Counts(6, { 6 }), 0, After::Nothing },
        BlockCase { "FifteenLeftFillsSlotKeepsNextByte", 111, 111, true, Counts(7, {}), 0, After::Nothing },
        BlockCase { "TinyPictureInTinySlot", 10, 12, true, Counts(1, {}), 2, After::Zeros },
        BlockCase { "TinyPictureFillsTinySlot", 10, 10, true, Counts(1, {}), 0, After::Nothing }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureBlock, TableLineOfEightBytesInPlace)
{
    Bytes bytes(0x230200, '\0');
    bytes.replace(0x8FC50, 8, Bytes("\x10\x20\x05\x00\x00\x01\x23\xA0", 8));
    const ByteSource flash = ByteSource::fromBytes(bytes);
    ReplacementPicture picture = Picture(32, 64);
    picture.entryOffset = 0x8FC50;
    picture.dataOffset = 0x230100;
    const std::string block = PictureBlock(flash, EntryLayout::Short, picture, Placement { 0x230100, true });
    EXPECT_EQ(
        block.substr(0, 76), "\r\n; ##### Picture 007 #####\r\n0008FC50: 10200500000123A0 10208500000123A0\r\n\r\n");
}

TEST(PictureBlock, TableLineOfTwelveBytesMoved)
{
    Bytes bytes(0x1A2B400, '\0');
    // The last four bytes are the address, lowest byte first: 0xA1200000 stands for offset
    // 0x1200000.
    bytes.replace(0x1A2B3C0, 12, Bytes("\x64\x00\x50\x00\x08\x00\x00\x00\x00\x00\x20\xA1", 12));
    // The rest of the flash is zero and so not free. These 256 bytes are enough for the 208 that a
    // picture of 200 bytes takes up.
    bytes.replace(0x1234560, 0x100, Bytes(0x100, '\xFF'));
    const ByteSource flash = ByteSource::fromBytes(bytes);
    // A slot of 0 holds no data, so the picture has to move.
    ReplacementPicture picture = Picture(200, 0);
    picture.entryOffset = 0x1A2B3C0;
    picture.dataOffset = 0x1200000;
    picture.header = GpfHeader { 240, 320, 0x88, 7, true };
    const PlanResult result = PlanPatch(flash, EntryLayout::Long, std::span(&picture, 1), 0x1234560);
    ASSERT_TRUE(std::holds_alternative<PatchPlan>(result));
    const Placement placement = std::get<PatchPlan>(result).placements[0];
    EXPECT_EQ(placement.dataOffset, 0x1234560);
    const std::string block = PictureBlock(flash, EntryLayout::Long, picture, placement);
    // Sizes take two bytes each, low byte first: 240 is F000 and 320 is 4001.
    const std::string tableLine = "01A2B3C0: 6400500008000000000020A1 F000400188000000604523A1";
    EXPECT_EQ(tableLine.size(), 59u);
    EXPECT_EQ(block.substr(29, tableLine.size() + 4), tableLine + "\r\n\r\n");
}

TEST(PictureBlock, MissingReplacementFileLeavesOnlyTheTitle)
{
    EXPECT_EQ(PictureBlockTitle(5), "\r\n; ##### Picture 005 #####\r\n");
    // Three digits are a minimum; a longer number is not cut.
    EXPECT_EQ(PictureBlockTitle(1234), "\r\n; ##### Picture 1234 #####\r\n");
}

TEST(PatchPlan, TwoMovedPicturesLieOneAfterTheOther)
{
    // The bytes added at the end are not 0xFF, so the free flash stops where the fixture normally
    // ends.
    const Bytes original = FlashBytes() + Bytes(0x40, '\x33');
    const ByteSource flash = ByteSource::fromBytes(original);
    ReplacementPicture first = Picture(40, 8);
    ReplacementPicture second = Picture(100, 8);
    second.number = 8;
    second.entryOffset = kEntry + 8;
    second.dataOffset = kData + 8;
    const ReplacementPicture pictures[] = { first, second };
    const PatchPlan plan = Plan(flash, EntryLayout::Short, pictures);
    ASSERT_EQ(plan.placements.size(), 2u);
    EXPECT_EQ(plan.placements[0].dataOffset, kFree);
    // The 40 bytes of the first picture take three units of 16, so the second starts 48 bytes on;
    // its 100 bytes take 112.
    EXPECT_EQ(plan.placements[1].dataOffset, kFree + 48);
    EXPECT_EQ(plan.freeSpacePosition, kFree + 48 + 112);

    const std::string patch = test::SGoldFixturePatchHeader()
        + PictureBlock(flash, EntryLayout::Short, first, plan.placements[0])
        + PictureBlock(flash, EntryLayout::Short, second, plan.placements[1]);
    const auto applied = test::ApplyPatch(original, patch);
    ASSERT_TRUE(applied.ok()) << applied.error;
    EXPECT_EQ(applied.flash.substr(kFree, 40), first.data.substr(0, 40));
    EXPECT_EQ(applied.flash.substr(kFree + 48, 100), second.data.substr(0, 100));
}

TEST(PatchPlan, FreeFlashIsNotTakenFromBytesThePatchRewritesInPlace)
{
    Bytes original = FlashBytes();
    // The old picture of entry 7 is short; the rest of its slot is erased.
    original.replace(kData + 0x10, 0x200, Bytes(0x200, '\xFF'));
    const ByteSource flash = ByteSource::fromBytes(original);
    ReplacementPicture stays = Picture(0x1F0, 0x210);
    ReplacementPicture moves = Picture(0x40, 0x20);
    moves.number = 8;
    moves.entryOffset = kEntry + 8;
    moves.dataOffset = 0x800;
    // The moving picture comes first, so the plan must know what later pictures write in place
    // before it hands out any space. Placements keep the order of the pictures.
    const ReplacementPicture pictures[] = { moves, stays };
    // The search starts at the erased stretch on purpose. The picture that stays covers it up to
    // 0x5F0, and the 0x20 bytes left are too few, so the free flash at 0x2000 is taken.
    const PlanResult result = PlanPatch(flash, EntryLayout::Short, pictures, kData);
    ASSERT_TRUE(std::holds_alternative<PatchPlan>(result));
    const PatchPlan& plan = std::get<PatchPlan>(result);
    EXPECT_EQ(plan.placements[0].dataOffset, kFree);
    const std::string patch = test::SGoldFixturePatchHeader()
        + PictureBlock(flash, EntryLayout::Short, moves, plan.placements[0])
        + PictureBlock(flash, EntryLayout::Short, stays, plan.placements[1]);
    EXPECT_TRUE(test::ApplyPatch(original, patch).ok());
}

TEST(PatchPlan, ReservedBytesAreNotOffered)
{
    const ByteSource flash = ByteSource::fromBytes(FlashBytes());
    const ReplacementPicture moves = Picture(0x40, 0x20);
    const ByteRange reserved[] = { { kFree + 0x40, kFree + 0x42 } };
    const PlanResult result = PlanPatch(flash, EntryLayout::Short, std::span(&moves, 1), kFree, reserved);
    ASSERT_TRUE(std::holds_alternative<PatchPlan>(result));
    // A picture of 0x40 bytes takes up 0x50, so starting at the free flash would run into the
    // reserved bytes at 0x40. The next start on a 16-byte boundary after them is 0x50.
    EXPECT_EQ(std::get<PatchPlan>(result).placements[0].dataOffset, kFree + 0x50);
}

TEST(PatchPlan, NoRoomNamesThePicture)
{
    const ByteSource flash = ByteSource::fromBytes(FlashBytes());
    // The data are exactly as long as the free flash, but one more unit of 16 is taken up, so
    // 0x1010 bytes are needed where 0x1000 are free.
    ReplacementPicture huge = Picture(0x1000, 0x20);
    huge.number = 12;
    const PlanResult result = PlanPatch(flash, EntryLayout::Short, std::span(&huge, 1), kFree);
    ASSERT_TRUE(std::holds_alternative<NoFreeSpace>(result));
    EXPECT_EQ(std::get<NoFreeSpace>(result).number, 12);
}

TEST(PatchPlan, SizesBeyondOneByteOnlyFitTwelveByteEntries)
{
    const ByteSource flash = ByteSource::fromBytes(FlashBytes());
    // One header is too wide and the other too high. The data would fit their slot, so the size
    // alone makes the short layout fail.
    for (const GpfHeader header : { GpfHeader { 256, 10, 0x88, 3, true }, GpfHeader { 10, 300, 0x88, 3, true } }) {
        ReplacementPicture wide = Picture(100, 200);
        wide.number = 3;
        wide.header = header;
        const PlanResult result = PlanPatch(flash, EntryLayout::Short, std::span(&wide, 1), kFree);
        ASSERT_TRUE(std::holds_alternative<SizeNotDescribable>(result));
        EXPECT_EQ(std::get<SizeNotDescribable>(result).number, 3);
        EXPECT_TRUE(std::holds_alternative<PatchPlan>(PlanPatch(flash, EntryLayout::Long, std::span(&wide, 1), kFree)));
    }
    EXPECT_TRUE(SizeFitsEntry(EntryLayout::Short, GpfHeader { 255, 255, 0x88, 0, true }));
}

TEST(PictureSlot, UpToTheNextDataOfAnyOtherEntry)
{
    // Offsets are in table order, and the slot is that of the entry at index. The data size passed
    // for it is 0x44, which counts only when no other data lie above.
    struct Case {
        std::vector<std::int64_t> offsets;
        std::size_t index;
        std::int64_t slot;
        std::int64_t flashSize = 0x1000;
    };
    const Case cases[] = {
        { { 0x100, 0x180, 0x200 }, 1, 0x80 }, // in address order: up to the next entry
        { { 0x100, 0x180, 0x200 }, 2, 0x44 }, // the last entry: its own data
        { { 0x100, 0x300, 0x180, 0x400 }, 0, 0x80 }, // the next entry lies beyond another picture
        { { 0x100, 0x300, 0x180, 0x400 }, 3, 0x44 },
        { { 0x100, 0x180, 0x100, 0x200 }, 2, 0 }, // data shared with an earlier entry
        { { 0x100, 0x180, 0x200, 0x180 }, 1, 0 }, // and with a later one
        { { 0x200, 0x100, 0x300 }, 0, -0x100 }, // next entry below: the picture moves
        { { 0x200, 0x100, 0x300 }, 1, 0x100 },
        { { 0x100, 0x180, 0x200 }, 2, 0x30, 0x230 }, // the last data cut at the end of the fullflash
        { { 0x100, 0x180, 0x200 }, 0, 0x60, 0x160 }, // and a slot that the end cuts short
        { { 0x100, 0x180, 0x200 }, 2, -0x10, 0x1F0 }, // data that start beyond the end
    };
    // A slot of zero or less is smaller than any picture, which is how shared data and a next
    // entry at a lower address lead to a move.
    for (const Case& c : cases)
        EXPECT_EQ(PictureSlot(c.offsets, c.index, 0x44, c.flashSize), c.slot)
            << c.index << " of " << c.offsets.size() << " in " << c.flashSize;
}

TEST(NewEntry, BothLayouts)
{
    const GpfHeader header { 240, 320, 0x8A, 0, true };
    const Bytes address("\x60\x45\x23\xA1", 4);
    // The long layout writes each size in two bytes and the short one in a single byte; both end
    // with the address bytes as given.
    EXPECT_EQ(BytesToHex(NewEntryBytes(EntryLayout::Long, header, address), false), "F00040018A000000604523A1");
    EXPECT_EQ(BytesToHex(NewEntryBytes(EntryLayout::Short, GpfHeader { 16, 32, 0x05, 0, false }, address), false),
        "10200500604523A1");
}

} // namespace
} // namespace pictavo
