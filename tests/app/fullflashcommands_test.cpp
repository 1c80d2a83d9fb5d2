/*
 * Opens and closes fullflash files and checks what that leaves in the program. A test lets
 * FullflashBuilder write an image into the work folder, or writes plain zeros, and passes the path
 * to OpenFullflash. It then reads the open file's state, the rows, the information caption, the
 * menu states, the recent files and the prompts. Several tests open a second file in the same
 * program, because a new open must replace the state of the former one, even when it fails.
 */
#include "app/entrystates.h"
#include "app/fullflashcommands.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;

class FullflashCommandsTest : public ::testing::Test {
protected:
    test::TestProgram program;

    // Tests that write several images give each its own name, since the default would put them in
    // the same file.
    std::string writeFlash(const FullflashBuilder& builder, const std::string& name = "flash.bin")
    {
        return builder.write(program.work() / name).string();
    }
};

TEST_F(FullflashCommandsTest, OpeningSetsStateInformationTextListAndMenus)
{
    program.loadEnglish();
    FullflashBuilder builder(FlashKind::SGold);
    // The two entries become two rows, in the order in which they are added here.
    builder.entry({ 16, 16, 0x88, 0, 0x200000 }).entry({ 8, 8, 0x05, 0, 0x200100 });
    const std::string path = writeFlash(builder);
    EXPECT_EQ(OpenFullflash(*program, path).outcome, Outcome::Completed);

    EXPECT_TRUE(program->flash.isOpen());
    EXPECT_EQ(program->controls.caption(ControlId::FullflashInfo),
        "Model: C75\rFirmware: 52\rLanguage pack: ru1\r\rPlatform: SGold\rManufacturer: SIEMENS");
    ASSERT_EQ(program->rows.size(), 2u);
    // picnum is one less than the number of rows: two rows give 1.
    EXPECT_EQ(program->flash.picnum, 1);
    // The start of the free flash depends on the platform: 0x40000 here, and 0x1000000 for the
    // New-SGold image in the next test.
    EXPECT_EQ(program->flash.freeSpacePosition, 0x40000);
    EXPECT_TRUE(EntryStatesOf(*program).fullflashOpen);
    // An open fullflash alone is not enough to save a patch; there must be a change to write
    // first.
    EXPECT_FALSE(EntryStatesOf(*program).savePatch);
    EXPECT_TRUE(program->settings.recentFiles.entry(1).has_value());
    EXPECT_EQ(program->settings.recentFiles.entry(1).value_or(""), path);
    EXPECT_EQ(program.progress.values.back(), 100);
    EXPECT_TRUE(program.prompter.prompts.empty());
}

TEST_F(FullflashCommandsTest, WithoutALanguageFileTheLinesAreNamedInEnglish)
{
    // loadEnglish is not called here, so the words before the colons come from the built-in texts.
    EXPECT_EQ(OpenFullflash(*program, writeFlash(FullflashBuilder(FlashKind::NewSGold))).outcome, Outcome::Completed);
    EXPECT_EQ(program->controls.caption(ControlId::FullflashInfo),
        "Model: S75\rFirmware: 52\rLanguage pack: ru1\r\rPlatform: New-SGold\rManufacturer: SIEMENS");
    EXPECT_EQ(program->flash.freeSpacePosition, 0x1000000);
}

TEST_F(FullflashCommandsTest, ReopeningForgetsTheStateOfTheFirstFullflash)
{
    EXPECT_EQ(OpenFullflash(*program, writeFlash(FullflashBuilder(FlashKind::NewSGold), "a.bin")).outcome,
        Outcome::Completed);
    // These three lines put in place what a person's work would leave: a moved free position, a
    // pending PNG change and a loaded folder. The assertion after them proves that there is
    // something to forget.
    program->flash.freeSpacePosition = 0x2000000;
    program->replacements.setPngPending();
    program->replacements.noteFolderLoaded();
    ASSERT_TRUE(EntryStatesOf(*program).savePatch);
    EXPECT_EQ(
        OpenFullflash(*program, writeFlash(FullflashBuilder(FlashKind::SGold), "b.bin")).outcome, Outcome::Completed);
    EXPECT_EQ(program->flash.freeSpacePosition, 0x40000);
    EXPECT_FALSE(program->replacements.pngPending());
    EXPECT_FALSE(program->flash.identity.newSGold);
    EXPECT_FALSE(EntryStatesOf(*program).savePatch);
}

TEST_F(FullflashCommandsTest, ATableBelowTheFirst64KiBIsReadAtItsOffset)
{
    FullflashBuilder builder(FlashKind::SGold);
    // 0xC000 lies below 0x10000, the first 64 KiB. Entry 0 stands at the start of the table, so
    // its entryOffset equals pitOffset.
    builder.tableAt(0xC000).entry({ 16, 16, 0x88, 0x00, 0x200000, 0 });
    EXPECT_EQ(OpenFullflash(*program, writeFlash(builder, "low.bin")).outcome, Outcome::Completed);
    EXPECT_EQ(program->flash.identity.pitOffset, 0xC000);
    ASSERT_EQ(program->rows.size(), 1u);
    EXPECT_EQ(program->rows[0].entryOffset, 0xC000);
    EXPECT_EQ(program->rows[0].dataOffset, 0x200000);
}

TEST_F(FullflashCommandsTest, CloseEmptiesListTextAndMenusButKeepsThePicture)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 16, 16, 0x88, 0, 0x200000 });
    EXPECT_EQ(OpenFullflash(*program, writeFlash(builder)).outcome, Outcome::Completed);
    // Puts a picture on show by hand, with no file behind it, so that the description checked at
    // the end can come from nowhere else.
    program->show({ 0, "0000", 16, 16, TypeInfo { true, 16 }, 4, 0 });
    CloseFullflash(*program);
    EXPECT_FALSE(program->flash.isOpen());
    EXPECT_TRUE(program->rows.empty());
    EXPECT_EQ(program->controls.caption(ControlId::FullflashInfo), "");
    EXPECT_FALSE(EntryStatesOf(*program).fullflashOpen);
    EXPECT_FALSE(EntryStatesOf(*program).savePatch);
    EXPECT_EQ(program->pictureDescription(), "0000 :: 16 x 16 :: 16bit :: compressed :: 4 bytes");
}

TEST_F(FullflashCommandsTest, FilesTooShortOrMissingOpenNothing)
{
    program.loadEnglish();
    FullflashBuilder good(FlashKind::SGold);
    good.entry({ 16, 16, 0x88, 0, 0x200000 });
    // A good file is opened first, so the checks after the short one also prove that a failed open
    // closes the file that was open before.
    EXPECT_EQ(OpenFullflash(*program, writeFlash(good, "good.bin")).outcome, Outcome::Completed);

    // One byte short of 0x8FD0C, the smallest size that opens; the next test takes that size
    // itself.
    test::WriteFile(program.work() / "short.bin", Bytes(0x8FD0B, '\0'));
    EXPECT_EQ(OpenFullflash(*program, (program.work() / "short.bin").string()).outcome, Outcome::Stopped);
    EXPECT_FALSE(program->flash.isOpen());
    EXPECT_TRUE(program->rows.empty());
    EXPECT_FALSE(EntryStatesOf(*program).fullflashOpen);

    const std::string missing = (program.work() / "missing.bin").string();
    EXPECT_EQ(OpenFullflash(*program, missing).outcome, Outcome::Stopped);
    EXPECT_FALSE(program->flash.isOpen());
    // One message for each failed open, in that order; the good file adds none.
    EXPECT_EQ(program.prompter.messageTexts(),
        (std::vector<std::string> { "Not a fullflash!", "File not found!\r" + missing }));
    // A file that did not open must not enter the recent list, so the good one stays first and has
    // no second beside it.
    EXPECT_EQ(program->settings.recentFiles.entry(1).value_or(""), (program.work() / "good.bin").string());
    EXPECT_FALSE(program->settings.recentFiles.entry(2).has_value());
}

TEST_F(FullflashCommandsTest, AFileOfExactlyTheIdentityBlockOpens)
{
    test::WriteFile(program.work() / "min.bin", Bytes(0x8FD0C, '\0'));
    EXPECT_EQ(OpenFullflash(*program, (program.work() / "min.bin").string()).outcome, Outcome::Completed);
    EXPECT_TRUE(program->flash.isOpen());
    // A file of zeros throughout gives a table offset of 0x1C, not 0.
    EXPECT_EQ(program->flash.identity.pitOffset, 0x1C);
    // It opens, with a note that asks nothing.
    EXPECT_TRUE(program.prompter.messages().empty());
    // The note goes to the status line and not into a message box, so nothing waits for an answer.
    EXPECT_EQ(program.prompter.statusTexts(),
        std::vector<std::string> { "This file does not look like a fullflash: it holds no phone identity" });
}

TEST_F(FullflashCommandsTest, AFullflashWithItsIdentityOpensWithoutANote)
{
    FullflashBuilder good(FlashKind::NewSGold);
    good.entry({ 16, 16, 0x88, 0, 0x200000 });
    EXPECT_EQ(OpenFullflash(*program, writeFlash(good, "good.bin")).outcome, Outcome::Completed);
    EXPECT_TRUE(program.prompter.statusTexts().empty());
}

} // namespace
} // namespace pictavo
