#include "app/patchcheckcommands.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/entrystates.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/patchcommands.h"
#include "app/pitcommands.h"
#include "app/replacementcommands.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "support/fullflashbuilder.h"
#include "support/patchfixture.h"
#include "support/tempdir.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;

constexpr char CR = '\r';

const test::FlashEntry kWide { 3, 1, 0x05, 0, 0x200010 };
const test::FlashEntry kTall { 1, 3, 0x05, 0, 0x200010 };

std::string Hex(const Bytes& bytes)
{
    return BytesToHex(bytes, false);
}

class PatchCheckCommandsTest : public ::testing::Test {
protected:
    PatchCheckCommandsTest() : builder(FlashKind::SGold)
    {
        builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry(kWide);
        builder.bytesAt(0x200000, Bytes(16, '\x01'));
        flash = PathText(builder.write(t.work() / "two.bin"));
        t.loadEnglish();
    }

    // Entry 1 turns from 3 x 1 into 1 x 3; its data stays.
    std::string TallPatch() const
    {
        return HexText(static_cast<std::uint64_t>(builder.entryOffset(1)), 8) + ": "
            + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kWide)) + " "
            + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kTall)) + "\r\n";
    }

    std::string WritePatch(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = t.work() / name;
        test::WriteFile(path, text);
        return PathText(path);
    }

    void Open()
    {
        ASSERT_EQ(OpenFullflash(*t, flash).outcome, Outcome::Completed);
        t.prompter.prompts.clear();
    }

    // Previews the patch of entry 1 after the person marked row 0 and selected it.
    std::string Preview()
    {
        Open();
        t->rows[0].bold = true;
        t->selectedRow = 0;
        const std::string patch = WritePatch("tall.vkp", TallPatch());
        t.prompter.fileAnswers = { patch };
        EXPECT_EQ(PreviewPatch(*t).outcome, Outcome::Completed);
        return patch;
    }

    test::TestProgram t;
    FullflashBuilder builder;
    std::string flash;
};

TEST_F(PatchCheckCommandsTest, CheckReportsWhatASoundPatchChanges)
{
    Open();
    const std::string patch = WritePatch("tall.vkp", TallPatch());
    t.prompter.fileAnswers = { patch };
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Completed);
    ASSERT_EQ(t.prompter.prompts.size(), 2u);
    EXPECT_EQ(t.prompter.prompts[0].kind, test::Prompt::Kind::OpenFile);
    EXPECT_EQ(t.prompter.prompts[0].request.filters.at(0).text, "ViKlay Patch File (*.vkp)");
    const test::Prompt& report = t.prompter.prompts[1];
    EXPECT_EQ(report.kind, test::Prompt::Kind::Report);
    EXPECT_EQ(report.title, "Check patch");
    EXPECT_EQ(report.tone, MessageTone::Notice);
    EXPECT_EQ(report.text,
        patch + CR + CR + "entry 1: 3 x 1, type 05, data at 0200010 -> 1 x 3, type 05, data at 0200010; decodes" + CR
            + "tall.vkp: 1 line applies, 2 bytes change");
    EXPECT_FALSE(t->preview.has_value());
}

// A patch dropped on the window is checked without a dialog, and needs an
// open fullflash as the menu entries do.
TEST_F(PatchCheckCommandsTest, APatchNamedWithoutADialogIsCheckedOrPreviewedAsAChosenOne)
{
    const std::string patch = WritePatch("tall.vkp", TallPatch());
    for (auto command : { &CheckPatchFile, &PreviewPatchFile }) {
        t.prompter.prompts.clear();
        EXPECT_EQ(command(*t, patch).outcome, Outcome::Stopped);
        ASSERT_EQ(t.prompter.prompts.size(), 1u);
        EXPECT_EQ(t.prompter.prompts[0].text, "This command is not available now");
    }
    Open();
    EXPECT_EQ(CheckPatchFile(*t, patch).outcome, Outcome::Completed);
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    EXPECT_EQ(t.prompter.prompts[0].title, "Check patch");
    EXPECT_EQ(t.prompter.prompts[0].text,
        patch + CR + CR + "entry 1: 3 x 1, type 05, data at 0200010 -> 1 x 3, type 05, data at 0200010; decodes" + CR
            + "tall.vkp: 1 line applies, 2 bytes change");
    t.prompter.prompts.clear();
    EXPECT_EQ(PreviewPatchFile(*t, patch).outcome, Outcome::Completed);
    ASSERT_TRUE(t->preview.has_value());
    EXPECT_EQ(t->preview->patchName, "tall.vkp");
    EXPECT_EQ(t->rows[1].width, 1);
    EXPECT_TRUE(t.prompter.reports().empty());
}

TEST_F(PatchCheckCommandsTest, CheckAndPreviewReportTheFaultsOfABrokenPatchByLine)
{
    struct Case {
        std::string text;
        std::string report;
    };
    const std::string offset = HexText(static_cast<std::uint64_t>(builder.entryOffset(1)), 8);
    const Case cases[] = {
        { "; wrong old byte\r\n" + offset + ": 00 01\r\n",
            "broken.vkp line 2: old bytes 00 do not match the file, which holds 03 at " + offset + CR
                + "broken.vkp: refused (1 problem)" },
        { "; past the end\r\n003FFFFF: FFFF 0000\r\n",
            "broken.vkp line 2: writes 003FFFFF to 00400000, outside the file of 00400000 bytes" + std::string(1, CR)
                + "broken.vkp: refused (1 problem)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open();
        const std::string patch = WritePatch("broken.vkp", c.text);
        for (auto command : { &CheckPatch, &PreviewPatch }) {
            t.prompter.prompts.clear();
            t.prompter.fileAnswers = { patch };
            EXPECT_EQ(command(*t).outcome, Outcome::Stopped);
            ASSERT_EQ(t.prompter.reports().size(), 1u);
            EXPECT_EQ(t.prompter.reports()[0].text, patch + CR + CR + c.report);
            EXPECT_EQ(t.prompter.reports()[0].tone, MessageTone::Stop);
            EXPECT_FALSE(t->preview.has_value());
            EXPECT_EQ(t->rows[1].width, 3);
        }
    }
}

TEST_F(PatchCheckCommandsTest, CancelMissingFileAndNoFullflash)
{
    EXPECT_FALSE(EntryStatesOf(*t).fullflashOpen);
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Stopped);
    EXPECT_EQ(PreviewPatch(*t).outcome, Outcome::Stopped);
    EXPECT_TRUE(t.prompter.prompts.empty());
    Open();
    EXPECT_TRUE(EntryStatesOf(*t).fullflashOpen);
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Cancelled);
    const std::string missing = PathText(t.work() / "none.vkp");
    t.prompter.fileAnswers = { missing };
    EXPECT_EQ(PreviewPatch(*t).outcome, Outcome::Stopped);
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "File not found!" + std::string(1, CR) + missing });
    EXPECT_TRUE(t.prompter.reports().empty());
}

TEST_F(PatchCheckCommandsTest, PreviewShowsTheCopyWithItsChangedRowsAndWritesNothing)
{
    const Bytes before = test::ReadFile(flash);
    Preview();
    ASSERT_TRUE(t->preview.has_value());
    EXPECT_EQ(WindowTitle(*t), "two.bin[*] + tall.vkp (preview) \u2014 Pictavo v1.3");
    EXPECT_TRUE(HasPendingChanges(*t)); // row 0 of the fullflash under the preview
    EXPECT_EQ(t->rows[1].width, 1);
    EXPECT_EQ(t->rows[1].height, 3);
    EXPECT_FALSE(t->rows[0].bold);
    EXPECT_FALSE(ChangedInPreview(*t, 0));
    EXPECT_TRUE(ChangedInPreview(*t, 1));
    EXPECT_EQ(t->selectedRow, 1);
    EXPECT_EQ(t->pictureDescription(), "0001 :: 1 x 3 :: 8bit :: uncompressed :: 3 bytes");
    EXPECT_EQ(t.prompter.statusTexts(), std::vector<std::string> { "tall.vkp: 1 line applies, 2 bytes change" });
    const EntryStates entries = EntryStatesOf(*t);
    EXPECT_TRUE(entries.fullflashOpen);
    EXPECT_FALSE(entries.loadPicture);
    EXPECT_FALSE(entries.loadPictures);
    EXPECT_FALSE(entries.changePng);
    EXPECT_FALSE(entries.tableFiles);
    EXPECT_FALSE(entries.savePatch);
    EXPECT_EQ(test::ReadFile(flash), before);
    EXPECT_EQ(t->protectedInputs().size(), 1u);
}

// A picture dropped on a row, or a patch asked for by any front end, meets
// the same refusal as the greyed entries: nothing against the preview's copy.
TEST_F(PatchCheckCommandsTest, DuringAPreviewNoCommandWritesAgainstTheCopy)
{
    Preview();
    t.prompter.prompts.clear();
    const std::filesystem::path picture = t.work() / "drop.gpf2";
    test::WriteFile(picture, test::GpfFile(test::DrawnPicture(2, 2, 1), 0x08, true));
    const std::filesystem::path patch = t.work() / "out.vkp";
    const OverwriteAnswer keep = [](const std::filesystem::path&) { return false; };
    const CommandResult results[] = {
        t->run([&] {
            return LoadPicture(*t, { 1, PathText(picture), 0x88, [] { return true; } });
        }),
        t->run([&] {
            return SavePatch(*t, { patch, keep });
        }),
        t->run([&] { return ChangePNG(*t, { PathText(picture) }); }),
        t->run([&] {
            return BuckUpPIT(*t, { t.work(), keep });
        }),
    };
    for (const CommandResult& result : results) {
        EXPECT_EQ(result.outcome, Outcome::Stopped);
        EXPECT_EQ(result.problems, (std::vector<Problem> { { "", "This command is not available now" } }));
    }
    EXPECT_FALSE(t->rows[1].bold);
    EXPECT_TRUE(FileMissing(*t->replacements.pictureFile(1)));
    EXPECT_TRUE(FileMissing(patch));
}

TEST_F(PatchCheckCommandsTest, CloseEndsThePreviewBackToTheFullflashAsItWas)
{
    Preview();
    FileClose(*t);
    EXPECT_FALSE(t->preview.has_value());
    EXPECT_EQ(WindowTitle(*t), "two.bin[*] \u2014 Pictavo v1.3");
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rows[1].width, 3);
    EXPECT_TRUE(t->rows[0].bold);
    EXPECT_EQ(t->selectedRow, 0);
    EXPECT_FALSE(ChangedInPreview(*t, 1));
    EXPECT_TRUE(EntryStatesOf(*t).savePatch);
    EXPECT_TRUE(EntryStatesOf(*t).changePng);
    EXPECT_TRUE(EntryStatesOf(*t).loadPicture);
    t.prompter.choiceAnswers = { 1 }; // Discard row 0's replacement
    FileClose(*t);
    EXPECT_TRUE(t->rows.empty());
    EXPECT_FALSE(t->flash.isOpen());
    EXPECT_EQ(WindowTitle(*t), "Pictavo v1.3");
    EXPECT_FALSE(HasPendingChanges(*t));
}

TEST_F(PatchCheckCommandsTest, OpeningAnotherFileEndsThePreview)
{
    FullflashBuilder other(FlashKind::SGold);
    other.entry({ 1, 1, 0x05, 0, 0x200000 });
    const std::string otherPath = PathText(other.write(t.work() / "other.bin"));
    Preview();
    t.prompter.choiceAnswers = { 1 }; // Discard row 0's replacement
    EXPECT_EQ(OpenChosenFile(*t, otherPath).outcome, Outcome::Completed);
    EXPECT_FALSE(t->preview.has_value());
    EXPECT_EQ(t->rows.size(), 1u);
    EXPECT_EQ(WindowTitle(*t), "other.bin[*] \u2014 Pictavo v1.3");
    EXPECT_FALSE(HasPendingChanges(*t));
    EXPECT_TRUE(EntryStatesOf(*t).changePng);
    EXPECT_FALSE(EntryStatesOf(*t).savePatch);
}

TEST_F(PatchCheckCommandsTest, PatchesDuringAPreviewAreHeldAgainstTheOpenedFullflash)
{
    const std::string patch = Preview();
    t.prompter.prompts.clear();
    t.prompter.fileAnswers = { patch };
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Completed);
    ASSERT_EQ(t.prompter.reports().size(), 1u);
    EXPECT_EQ(t.prompter.reports()[0].tone, MessageTone::Notice);
    t.prompter.fileAnswers = { patch };
    EXPECT_EQ(PreviewPatch(*t).outcome, Outcome::Completed);
    EXPECT_EQ(t->rows[1].height, 3);
    FileClose(*t);
    EXPECT_EQ(t->rows[1].height, 1);
    EXPECT_TRUE(t->rows[0].bold);
}

} // namespace
} // namespace pictavo
