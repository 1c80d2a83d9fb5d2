/*
 * Compares an opened fullflash with a second one and checks what the program reports, shows and
 * saves. Flash() builds both files, equal except for three known bytes, and the fixture opens the
 * first. CompareWith then has to leave a comparison in the program, on which the row marks, the
 * shown picture and SaveDifference all depend. The saved patch is tested by applying it to the
 * first file and expecting the second. Files of different size and a file compared with itself are
 * the edge cases.
 */
#include "app/comparecommands.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/entrystates.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "foundations/pathtext.h"
#include "patching/patchapplier.h"
#include "support/fullflashbuilder.h"
#include "support/tempdir.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;

constexpr char CR = '\r';

// Three rows; the other fullflash turns entry 1 from 3 x 1 into 1 x 3 (two
// bytes of its table entry) and one byte of entry 2's picture data.
FullflashBuilder Flash(bool other)
{
    // Both variants use the same offsets and sizes. Entry 1 needs three data bytes as 3 x 1 and as
    // 1 x 3, so its pixels can stay the same while its table entry changes.
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 2, 2, 0x05, 0, 0x200000 })
        .entry(other ? test::FlashEntry { 1, 3, 0x05, 0, 0x200010 } : test::FlashEntry { 3, 1, 0x05, 0, 0x200010 })
        .entry({ 2, 2, 0x05, 0, 0x200020 });
    builder.bytesAt(0x200000, Bytes(16, '\x01')).bytesAt(0x200010, Bytes(3, '\x02'));
    // Just the third of the four bytes differs, 03 against 09 at 0x200022. Together with the two
    // table bytes of entry 1 this makes the 3 bytes the status text reports.
    builder.bytesAt(0x200020, Bytes(other ? "\x03\x03\x09\x03" : "\x03\x03\x03\x03", 4));
    return builder;
}

class CompareCommandsTest : public ::testing::Test {
protected:
    CompareCommandsTest()
    {
        t.loadEnglish();
        flash = PathText(Flash(false).write(t.work() / "old.bin"));
        other = PathText(Flash(true).write(t.work() / "new.bin"));
        EXPECT_EQ(OpenChosenFile(*t, flash).outcome, Outcome::Completed);
        // Drops the prompts of opening, so each test sees just the ones it causes itself.
        t.prompter.prompts.clear();
    }

    test::TestProgram t;
    std::string flash;
    std::string other;
};

TEST_F(CompareCommandsTest, MarksTheRowsWhoseEntryOrDataDifferAndCountsTheBytes)
{
    EXPECT_FALSE(EntryStatesOf(*t).comparing);
    // Row 1 is selected before the comparison starts, so the picture descriptions below show that
    // comparing also refreshes the picture on view.
    t->selectedRow = 1;
    EXPECT_EQ(CompareWith(*t, { other }).outcome, Outcome::Completed);
    EXPECT_EQ(t.prompter.statusTexts(), std::vector<std::string> { "2 entries differ, 3 bytes" });
    EXPECT_TRUE(EntryStatesOf(*t).comparing);
    EXPECT_FALSE(DiffersInComparison(*t, 0));
    EXPECT_TRUE(DiffersInComparison(*t, 1));
    EXPECT_TRUE(DiffersInComparison(*t, 2));
    // A differing row shows the other fullflash's picture; Show original the
    // opened one's.
    EXPECT_EQ(t->pictureDescription(), "0001 :: 1 x 3 :: 8bit :: uncompressed :: 3 bytes");
    ShowOriginal(*t, true);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 3 x 1 :: 8bit :: uncompressed :: 3 bytes");
    ShowOriginal(*t, false);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 1 x 3 :: 8bit :: uncompressed :: 3 bytes");
    // The comparison belongs to the opened fullflash and has to go when that is closed.
    FileClose(*t);
    EXPECT_FALSE(t->comparison.has_value());
}

TEST_F(CompareCommandsTest, TheSavedDifferenceTurnsTheOpenedFullflashIntoTheOtherByteForByte)
{
    ASSERT_EQ(CompareWith(*t, { other }).outcome, Outcome::Completed);
    const std::filesystem::path out = t.work() / "diff.vkp";
    const CommandResult saved = SaveDifference(*t, { out, [](const std::filesystem::path&) { return false; } });
    ASSERT_EQ(saved.outcome, Outcome::Completed);
    EXPECT_EQ(saved.written, std::vector<std::filesystem::path> { out });
    const Bytes text = test::ReadFile(out);
    EXPECT_TRUE(text.starts_with("; ####"));
    const Bytes before = test::ReadFile(flash);
    const Bytes after = test::ReadFile(other);
    // A round trip through the patch reader: the bytes of the first file plus the saved text must
    // give the second file in full, so a missed or misplaced byte shows up.
    const AppliedPatch applied = ApplyPatchText(
        { reinterpret_cast<const std::uint8_t*>(before.data()), before.size() }, text, PatchDirection::Apply);
    ASSERT_TRUE(applied.ok());
    EXPECT_EQ(applied.patched.read(0, applied.patched.size()), after);
}

TEST_F(CompareCommandsTest, AnotherSizeIsRefusedAndTheSameFileDiffersInNothing)
{
    FullflashBuilder small = Flash(true);
    // Shrinks the second file, since a comparison byte by byte needs equal lengths. The refusal
    // must leave no comparison behind, and so there is no difference to save either.
    small.size(0x200000);
    const std::string smaller = PathText(small.write(t.work() / "small.bin"));
    EXPECT_EQ(CompareWith(*t, { smaller }).outcome, Outcome::Stopped);
    EXPECT_EQ(t.prompter.messageTexts(),
        std::vector<std::string> { "The two fullflashes differ in size!" + std::string(1, CR) + smaller });
    EXPECT_FALSE(t->comparison.has_value());
    EXPECT_EQ(SaveDifference(*t, { t.work() / "no.vkp", {} }).outcome, Outcome::Stopped);
    t.prompter.prompts.clear();
    // Comparing a file with itself succeeds: a comparison exists but lists no rows, unlike the
    // refusal above, after which none exists at all.
    EXPECT_EQ(CompareWith(*t, { flash }).outcome, Outcome::Completed);
    EXPECT_EQ(t.prompter.statusTexts(), std::vector<std::string> { "no byte differs" });
    EXPECT_TRUE(t->comparison->differingRows.empty());
}

} // namespace
} // namespace pictavo
