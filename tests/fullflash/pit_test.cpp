/*
 * Checks the reading of the picture table and the texts shown for its rows. Read builds an image,
 * picks the entry layout from the kind of flash and passes the table offset to ReadPIT, which
 * returns the rows and picnum and reports progress through a callback. The table carries no count
 * that these tests set: reading stops at an entry that breaks the rules of the layout, or at a
 * fixed limit.
 */
#include "fullflash/pit.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/fullflashbuilder.h"

namespace pictavo {
namespace {

using test::FlashEntry;
using test::FlashKind;
using test::FullflashBuilder;

PitContents Read(const FullflashBuilder& builder, FlashKind kind, std::vector<int>* progress = nullptr)
{
    const ByteSource flash = ByteSource::fromBytes(builder.build());
    // E71 is the one kind here with 12-byte entries. NewSGold as such still uses the short ones.
    const EntryLayout layout = kind == FlashKind::E71 ? EntryLayout::Long : EntryLayout::Short;
    return ReadPIT(flash, builder.tableOffset(), layout, [progress](int value) {
        if (progress != nullptr)
            progress->push_back(value);
    });
}

using Texts = std::array<std::string, 7>;

TEST(PitTest, RowsHoldEachEntryAndShowItsSevenTexts)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 16, 32, 0x88, 0, 0xE1000 }).entry({ 240, 255, 0x05, 0, 0x0FFFFFFF });
    const PitContents contents = Read(builder, FlashKind::SGold);
    ASSERT_EQ(contents.rows.size(), 2u);
    // picnum is the position of the last row, not the number of rows: two rows give 1 and an empty
    // table gives -1.
    EXPECT_EQ(contents.picnum, 1);
    EXPECT_EQ(contents.rows[0], (PictureRow { 0, 16, 32, 0x88, 0x00, 0x100000, 0xE1000 }));
    // The second offset is 0x100000 + 8, one short entry further.
    EXPECT_EQ(contents.rows[1], (PictureRow { 1, 240, 255, 0x05, 0x00, 0x100008, 0x0FFFFFFF }));
    EXPECT_EQ(RowTexts(contents.rows[0]).columns(), (Texts { "0000", "000", "16", "32", "8800", "100000", "00E1000" }));
    EXPECT_EQ(
        RowTexts(contents.rows[1]).columns(), (Texts { "0001", "001", "240", "255", "0500", "100008", "FFFFFFF" }));
}

TEST(PitTest, RowTextsOfEveryKindOfValue)
{
    // The position appears in decimal with four digits and in hex with at least three, so 255
    // gives 0255 and 0FF. The two bytes after the sizes are joined, 0x8A and 0x01 to 8A01. The
    // entry's own offset is not padded, while the picture address is filled up to seven digits.
    const std::pair<PictureRow, Texts> cases[] = {
        { { 7, 0, 0, 0x00, 0x00, 0x1C, 0 }, { "0007", "007", "0", "0", "0000", "1C", "0000000" } },
        { { 255, 1, 1, 0x81, 0x00, 0x100000, 0x10 }, { "0255", "0FF", "1", "1", "8100", "100000", "0000010" } },
        { { 2500, -32768, -1, 0x8A, 0x01, 0xFFFFFFF, 0xFFFFFFF },
            { "2500", "9C4", "-32768", "-1", "8A01", "FFFFFFF", "FFFFFFF" } },
    };
    for (const auto& [row, texts] : cases)
        EXPECT_EQ(RowTexts(row).columns(), texts) << row.position;
}

TEST(PitTest, EndRuleOfBothLayouts)
{
    struct Case {
        FlashKind kind;
        FlashEntry second; // the entry after one valid entry
        bool listed;
    };
    // In both layouts a nonzero fourth field ends the table. In the short one a third field of
    // 0x90 does too, while 0x8F is still listed. The long layout also ends at a width above 240 or
    // a height above 320.
    const Case cases[] = {
        { FlashKind::SGold, { 10, 10, 0x88, 0x00, 0x1000 }, true },
        { FlashKind::SGold, { 10, 10, 0x88, 0x01, 0x1000 }, false },
        { FlashKind::SGold, { 10, 10, 0x90, 0x00, 0x1000 }, false },
        { FlashKind::SGold, { 10, 10, 0x8F, 0x00, 0x1000 }, true },
        { FlashKind::NewSGold, { 255, 255, 0x0A, 0x00, 0x1000 }, true }, // short layout: no size rule
        { FlashKind::E71, { 240, 320, 0x88, 0x00, 0x1000 }, true },
        { FlashKind::E71, { 241, 320, 0x88, 0x00, 0x1000 }, false },
        { FlashKind::E71, { 240, 321, 0x88, 0x00, 0x1000 }, false },
        { FlashKind::E71, { 0x8000, 0xFFFF, 0x88, 0x00, 0x1000 }, true }, // negative sizes never end it
        { FlashKind::E71, { 10, 10, 0x88, 0x02, 0x1000 }, false },
    };
    for (const Case& c : cases) {
        FullflashBuilder builder(c.kind);
        // The valid first entry tells the two outcomes apart: one row means that the second entry
        // ended the table, two that it was listed.
        builder.entry({ 1, 1, 0x01, 0, 0x1000 }).entry(c.second);
        const PitContents contents = Read(builder, c.kind);
        EXPECT_EQ(contents.rows.size(), c.listed ? 2u : 1u) << c.second.width << "x" << c.second.height;
        EXPECT_EQ(contents.picnum, c.listed ? 1 : 0);
    }
}

TEST(PitTest, LongLayoutSizesAreSignedAndOffsetsStepByTwelve)
{
    FullflashBuilder builder(FlashKind::E71);
    // Sizes are 16-bit and signed here: 0x8000 reads as -32768 and 0xFFFF as -1. The last value,
    // 0xBEEF, fills the part of the long entry that no row field shows.
    builder.entry({ 0x8000, 0xFFFF, 0x88, 0, 0x123456, 0xBEEF }).entry({ 240, 320, 0x8A, 0, 0x200000 });
    const PitContents contents = Read(builder, FlashKind::E71);
    ASSERT_EQ(contents.rows.size(), 2u);
    EXPECT_EQ(contents.rows[0], (PictureRow { 0, -32768, -1, 0x88, 0x00, 0x100000, 0x123456 }));
    EXPECT_EQ(contents.rows[1], (PictureRow { 1, 240, 320, 0x8A, 0x00, 0x10000C, 0x200000 }));
    EXPECT_EQ(
        RowTexts(contents.rows[0]).columns(), (Texts { "0000", "000", "-32768", "-1", "8800", "100000", "0123456" }));
}

TEST(PitTest, FirstEntryEndingTheTableLeavesTheListEmpty)
{
    FullflashBuilder builder(FlashKind::SGold);
    // Read as a short entry this is 16 x 16 with a third byte of 0x90, which ends the table before
    // any row.
    builder.afterTable(Bytes("\x10\x10\x90\x00", 4));
    std::vector<int> progress;
    const PitContents contents = Read(builder, FlashKind::SGold, &progress);
    EXPECT_TRUE(contents.rows.empty());
    EXPECT_EQ(contents.picnum, -1);
    // Even an empty table reports completion, once.
    EXPECT_EQ(progress, std::vector<int> { 100 });
}

TEST(PitTest, EntryLimitsStopAt2001And2501Rows)
{
    for (const FlashKind kind : { FlashKind::SGold, FlashKind::E71 }) {
        FullflashBuilder builder(kind);
        // 2600 valid entries exceed both limits, so the limit and not an end entry stops the
        // reading.
        for (int n = 0; n < 2600; ++n)
            builder.entry({ 1, 1, 0x01, 0, 0x1000 });
        std::vector<int> progress;
        const PitContents contents = Read(builder, kind, &progress);
        // The last position allowed is 2000 or 2500, and counting from 0 makes that one row more.
        const std::size_t expected = kind == FlashKind::SGold ? 2001 : 2501;
        ASSERT_EQ(contents.rows.size(), expected);
        EXPECT_EQ(contents.picnum, static_cast<int>(expected) - 1);
        EXPECT_EQ(contents.rows.back().position, kind == FlashKind::SGold ? 2000 : 2500);
        EXPECT_EQ(RowTexts(contents.rows.back()).hex, kind == FlashKind::SGold ? "7D0" : "9C4");
        EXPECT_EQ(RowTexts(contents.rows[7]).number, "0007");
        EXPECT_EQ(RowTexts(contents.rows[255]).hex, "0FF");
        EXPECT_EQ(RowTexts(contents.rows[256]).hex, "100");
        EXPECT_EQ(progress.back(), 100);
        // Progress is a percentage of the entry limit, not of the real table length: 1000 of 2000
        // is 50, 1000 of 2500 is 40.
        EXPECT_EQ(progress[1000], kind == FlashKind::SGold ? 50 : 40);
    }
}

TEST(PitTest, TableRunningPastTheEndReadsZeroEntriesUpToTheLimit)
{
    FullflashBuilder builder(FlashKind::SGold);
    // The file ends at 0x100008, right behind the one 8-byte entry at 0x100000. Bytes past the end
    // read as zero, and an entry of zeros does not break the end rule, so rows go on up to the
    // limit.
    builder.size(0x100008).entry({ 5, 6, 0x85, 0, 0x2000 });
    const PitContents contents = Read(builder, FlashKind::SGold);
    ASSERT_EQ(contents.rows.size(), 2001u);
    EXPECT_EQ(contents.rows[0], (PictureRow { 0, 5, 6, 0x85, 0x00, 0x100000, 0x2000 }));
    EXPECT_EQ(contents.rows[1], (PictureRow { 1, 0, 0, 0x00, 0x00, 0x100008, 0 }));
    EXPECT_EQ(contents.picnum, 2000);
}

} // namespace
} // namespace pictavo
