/*
 * Checks, installs, saves and moves patches against a small fullflash with two entries. The
 * fixture writes the image, Open() loads it, and the tests write patch files whose paths reach the
 * commands directly or as queued dialog answers. Results are read from the prompter's reports, the
 * installed set and the rows. Installed patches change what the program shows but not the file on
 * disk, so a test can read that file again at any time to get the bare bytes.
 */
#include "app/patchcheckcommands.h"
#include "app/programpaths.h"

// std
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/configuration.h"
#include "app/entrystates.h"
#include "app/filemenu.h"
#include "app/fullflashcommands.h"
#include "app/installedpatches.h"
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

// Separates the lines of messages and reports; patch files end their lines with CR LF.
constexpr char CR = '\r';

// The two entries differ in width and height alone. Three pixels remain three pixels at the same
// address, so the data still decodes after the change, and two bytes of the entry change.
const test::FlashEntry kWide { 3, 1, 0x05, 0, 0x200010 };
const test::FlashEntry kTall { 1, 3, 0x05, 0, 0x200010 };

std::string Hex(const Bytes& bytes)
{
    return BytesToHex(bytes, false);
}

class PatchCheckCommandsTest : public ::testing::Test {
protected:
    // The members are built in the order of their declaration before this body runs, so the work
    // folder and the builder are ready when the image is written.
    PatchCheckCommandsTest() : builder(FlashKind::SGold)
    {
        builder.entry({ 2, 2, 0x05, 0, 0x200000 }).entry(kWide);
        // Sixteen bytes from 0x200000 end at 0x20000F, right before the data of entry 1 at
        // 0x200010.
        builder.bytesAt(0x200000, Bytes(16, '\x01'));
        flash = PathText(builder.write(t.work() / "two.bin"));
        // Reports are compared word for word, so the language is fixed here; a test of another
        // language reads that one over it.
        t.loadEnglish();
    }

    // Entry 1 turns from 3 x 1 into 1 x 3; its data stays.
    std::string TallPatch() const
    {
        // One patch line has the form "offset: old new", with the offset in eight hex digits. The
        // old bytes must be those of kWide, since a patch is refused when the file holds something
        // else.
        return HexText(static_cast<std::uint64_t>(builder.entryOffset(1)), 8) + ": "
            + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kWide)) + " "
            + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kTall)) + "\r\n";
    }

    // Returns the path through PathText, so that it can be compared directly with the paths in
    // reports and in the installed set.
    std::string WritePatch(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = t.work() / name;
        test::WriteFile(path, text);
        return PathText(path);
    }

    void Open()
    {
        // A failed ASSERT leaves just this function and not the calling test, and it compiles here
        // because the function returns nothing. The prompts are cleared so that a test counts its
        // own alone.
        ASSERT_EQ(OpenFullflash(*t, flash).outcome, Outcome::Completed);
        t.prompter.prompts.clear();
    }

    // Installs the patch of entry 1 after the person marked row 0 and selected it.
    std::string Install()
    {
        Open();
        // The mark and the selection are set before installing, so tests can see whether they
        // survive. The mark is also a pending change, which makes a later close or open ask what
        // to do with it.
        t->replacements.mark(0);
        t->selectedRow = 0;
        const std::string patch = WritePatch("tall.vkp", TallPatch());
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(InstallPatches(*t, { { patch } }).outcome, Outcome::Completed);
        return patch;
    }

    test::TestProgram t;
    FullflashBuilder builder;
    std::string flash;
};

TEST_F(PatchCheckCommandsTest, TheReportSpeaksTheLanguageChosen)
{
    t->settings.language = "Russian";
    // The fixture has already read English, so the Russian file has to replace each text that the
    // report uses.
    ReadLanguage(*t);
    Open();
    const std::string patch = WritePatch("tall.vkp", TallPatch());
    // The open dialog takes this queued answer; without one it would count as cancelled.
    t.prompter.fileAnswers = { patch };
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Completed);
    ASSERT_EQ(t.prompter.reports().size(), 1u);
    EXPECT_EQ(t.prompter.reports()[0].text,
        "Патчи подходят к этому фулфлешу." + std::string(2, CR) + patch + CR + CR
            + "запись 1: 3 x 1, тип 05, данные с 0200010 -> 1 x 3, тип 05, данные с 0200010; читается" + CR
            + "tall.vkp: применяется строк: 1, меняется байт: 2");
}

TEST_F(PatchCheckCommandsTest, CheckReportsWhatASoundPatchChanges)
{
    Open();
    const std::string patch = WritePatch("tall.vkp", TallPatch());
    t.prompter.fileAnswers = { patch };
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Completed);
    // Two prompts in order: the dialog that asks for the patch, then the report.
    ASSERT_EQ(t.prompter.prompts.size(), 2u);
    EXPECT_EQ(t.prompter.prompts[0].kind, test::Prompt::Kind::OpenFile);
    EXPECT_EQ(t.prompter.prompts[0].request.filters.at(0).text, "ViKlay Patch File (*.vkp)");
    const test::Prompt& report = t.prompter.prompts[1];
    EXPECT_EQ(report.kind, test::Prompt::Kind::Report);
    EXPECT_EQ(report.title, "Check patches");
    EXPECT_EQ(report.tone, MessageTone::Notice);
    // The parts are the verdict, the path of the patch, one line for each changed entry and one
    // summary line for each patch. Two CRs in a row make a blank line.
    EXPECT_EQ(report.text,
        "The patches apply to this fullflash." + std::string(2, CR) + patch + CR + CR
            + "entry 1: 3 x 1, type 05, data at 0200010 -> 1 x 3, type 05, data at 0200010; decodes" + CR
            + "tall.vkp: 1 line applies, 2 bytes change");
    // Checking is a trial: even a patch that fits leaves nothing installed.
    EXPECT_FALSE(t->installed.has_value());
}

// A patch dropped on the window is checked without a dialog, and needs an
// open fullflash as the menu entries do.
TEST_F(PatchCheckCommandsTest, APatchNamedWithoutADialogIsCheckedAsAChosenOne)
{
    const std::string patch = WritePatch("tall.vkp", TallPatch());
    // Nothing is open yet, so the command stops with a message. Open() then clears that message,
    // and the single prompt counted afterwards is the report, with no dialog before it.
    EXPECT_EQ(CheckPatchFile(*t, patch).outcome, Outcome::Stopped);
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    EXPECT_EQ(t.prompter.prompts[0].text, "This command is not available now");
    Open();
    EXPECT_EQ(CheckPatchFile(*t, patch).outcome, Outcome::Completed);
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    EXPECT_EQ(t.prompter.prompts[0].title, "Check patches");
    EXPECT_EQ(t.prompter.prompts[0].text,
        "The patches apply to this fullflash." + std::string(2, CR) + patch + CR + CR
            + "entry 1: 3 x 1, type 05, data at 0200010 -> 1 x 3, type 05, data at 0200010; decodes" + CR
            + "tall.vkp: 1 line applies, 2 bytes change");
    t.prompter.prompts.clear();
    // WithPatchesAdded puts the new paths behind the ones installed already, and InstallPatches
    // takes the whole list. The second call below therefore installs tall.vkp again, followed by
    // more.vkp.
    EXPECT_EQ(InstallPatches(*t, WithPatchesAdded(*t, { patch })).outcome, Outcome::Completed);
    // Entry 0 turns from 2 x 2 into 1 x 4 on top of it.
    const std::string more = HexText(static_cast<std::uint64_t>(builder.entryOffset(0)), 8) + ": "
        + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, { 2, 2, 0x05, 0, 0x200000 })) + " "
        + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, { 1, 4, 0x05, 0, 0x200000 })) + "\r\n";
    EXPECT_EQ(InstallPatches(*t, WithPatchesAdded(*t, { WritePatch("more.vkp", more) })).outcome, Outcome::Completed);
    ASSERT_TRUE(t->installed.has_value());
    EXPECT_EQ(t->installed->paths, (std::vector<std::string> { patch, PathText(t.work() / "more.vkp") }));
    // Entry 1 is still 1 wide, so installing the second patch did not lose the first.
    EXPECT_EQ(t->rows[1].width, 1);
    EXPECT_TRUE(t.prompter.reports().empty());
}

TEST_F(PatchCheckCommandsTest, CheckAndInstallReportTheFaultsOfABrokenPatchByLine)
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
        // Each case starts from a freshly opened fullflash.
        Open();
        const std::string patch = WritePatch("broken.vkp", c.text);
        // Check patch says first whether the patch applies.
        const std::pair<std::function<CommandResult()>, std::string> commands[] = {
            { [&] {
                 // The answer is queued inside the command, since only the check asks for a file.
                 // Installing gets the path directly and would leave the answer waiting.
                 t.prompter.fileAnswers = { patch };
                 return CheckPatch(*t);
             },
                "The patches do not apply to this fullflash." + std::string(2, CR) },
            { [&] { return InstallPatches(*t, { { patch } }); }, "" },
        };
        // Both commands must give the same report apart from the verdict, which is empty for
        // installing.
        for (const auto& [command, verdict] : commands) {
            t.prompter.prompts.clear();
            EXPECT_EQ(command().outcome, Outcome::Stopped);
            ASSERT_EQ(t.prompter.reports().size(), 1u);
            EXPECT_EQ(t.prompter.reports()[0].text, verdict + patch + CR + CR + c.report);
            EXPECT_EQ(t.prompter.reports()[0].tone, MessageTone::Stop);
            EXPECT_FALSE(t->installed.has_value());
            // Row 1 keeps its width of 3, so a refused patch has not been applied in part.
            EXPECT_EQ(t->rows[1].width, 3);
        }
    }
}

TEST_F(PatchCheckCommandsTest, CancelMissingFileAndNoFullflash)
{
    EXPECT_FALSE(EntryStatesOf(*t).fullflashOpen);
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Stopped);
    EXPECT_EQ(InstallPatches(*t, { { "a.vkp" } }).outcome, Outcome::Stopped);
    // Both commands stop, but one message is recorded for the two of them.
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "This command is not available now" });
    t.prompter.prompts.clear();
    Open();
    EXPECT_TRUE(EntryStatesOf(*t).fullflashOpen);
    // The queue of answers is empty, so the dialog counts as cancelled, which is a different
    // outcome from stopped and leaves no message.
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Cancelled);
    const std::string missing = PathText(t.work() / "none.vkp");
    EXPECT_EQ(InstallPatches(*t, { { missing } }).outcome, Outcome::Stopped);
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "File not found!" + std::string(1, CR) + missing });
    EXPECT_TRUE(t.prompter.reports().empty());
    EXPECT_FALSE(t->installed.has_value());
}

TEST_F(PatchCheckCommandsTest, InstalledPatchesShowTheirStateAndEveryCommandWorksOnIt)
{
    // Kept for the comparison at the end, which proves that installing does not write to the
    // fullflash.
    const Bytes before = test::ReadFile(flash);
    Install();
    ASSERT_TRUE(t->installed.has_value());
    // "[*]" is Qt's placeholder for the mark of a modified window; Qt hides it or shows it as a
    // star.
    EXPECT_EQ(WindowTitle(*t), "two.bin[*] + 1 patches \u2014 Pictavo v1.3");
    EXPECT_TRUE(HasPendingChanges(*t)); // row 0, marked before
    EXPECT_EQ(t->rows[1].width, 1);
    EXPECT_EQ(t->rows[1].height, 3);
    // The person's mark and selection stand over the new state.
    EXPECT_TRUE(t->replacements.marked(0));
    EXPECT_EQ(t->selectedRow, 0);
    // A row that the person marked is not the same as a row changed by a patch: row 0 is marked
    // but untouched, row 1 is the one that the patch changed.
    EXPECT_FALSE(ChangedByInstalledPatches(*t, 0));
    EXPECT_TRUE(ChangedByInstalledPatches(*t, 1));
    const EntryStates entries = EntryStatesOf(*t);
    EXPECT_TRUE(entries.fullflashOpen);
    EXPECT_TRUE(entries.loadPicture);
    EXPECT_TRUE(entries.loadPictures);
    EXPECT_TRUE(entries.changePng);
    EXPECT_TRUE(entries.tableFiles);
    EXPECT_TRUE(entries.savePatch);
    EXPECT_EQ(test::ReadFile(flash), before);
    EXPECT_EQ(t->protectedInputs().size(), 1u);
}

TEST_F(PatchCheckCommandsTest, TheBackedUpTableIsTheOneTheInstalledPatchesLeave)
{
    Install();
    const std::filesystem::path folder = t.work() / "pit";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(
        BuckUpPIT(*t, { folder, [](const std::filesystem::path&) { return false; } }).outcome, Outcome::Completed);
    // The backup is named after the offset of the table, written in seven hex digits.
    const std::string table = HexText(static_cast<std::uint64_t>(t->flash.identity.pitOffset), 7);
    const Bytes written = test::ReadFile(folder / ("0x" + table + ".bin"));
    // An entry takes eight bytes, so entry 1 stands at bytes 8 to 15 of the table. It must be the
    // 1 x 3 entry, although the file on disk still holds 3 x 1.
    EXPECT_EQ(written.substr(8, 8), FullflashBuilder::EntryBytes(FlashKind::SGold, kTall));
}

// A patch made on top of installed patches is meant for a phone that carries
// them: it installs after them, and a phone without them refuses it.
TEST_F(PatchCheckCommandsTest, APatchSavedOnTopOfInstalledPatchesChecksAgainstThemAndNamesThem)
{
    const std::string tall = Install();
    const std::filesystem::path picture = t.work() / "new.gpf2";
    // The picture is 1 x 3, the size that entry 1 has once tall.vkp is installed.
    test::WriteFile(picture, test::GpfFile(test::DrawnPicture(1, 3, 1), 0x05, true));
    t->selectedRow = 1;
    ASSERT_EQ(LoadPicture(*t, { 1, PathText(picture), 0x85, [] { return false; } }).outcome, Outcome::Completed);
    const std::filesystem::path out = t.work() / "onTop.vkp";
    ASSERT_EQ(SavePatch(*t, { out, [](const std::filesystem::path&) { return false; } }).outcome, Outcome::Completed);
    const std::string text = test::ReadFile(out);
    // The saved patch names the patches beneath it in a comment line, so that its user knows what
    // the phone must carry.
    EXPECT_NE(text.find("; ###   tall.vkp"), std::string::npos);

    const Bytes bare = test::ReadFile(flash);
    // The span points into "bare" and copies nothing, so the string has to stay alive as long as
    // the span is used. The same goes for the two patch texts below.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(bare.data()), bare.size());
    const std::string tallPatch = test::ReadFile(tall);
    const SpanBytes first(std::span(reinterpret_cast<const std::uint8_t*>(tallPatch.data()), tallPatch.size()));
    const SpanBytes second(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // The order of the set is the order of application: tall.vkp must come first, because the new
    // patch expects the bytes that it leaves.
    const RandomAccessBytes* set[] = { &first, &second };
    const PatchSetCheck onTop = CheckPatchSet(bytes, set, {});
    EXPECT_TRUE(onTop.ok());
    // The same text applied straight to the bare bytes must fail, as its old bytes are those of a
    // fullflash with tall.vkp in it.
    const AppliedPatch alone = ApplyPatchText(bytes, text, PatchDirection::Apply);
    ASSERT_FALSE(alone.ok());
    EXPECT_NE(alone.problems.front().message.find("do not match the file"), std::string::npos);
}

TEST_F(PatchCheckCommandsTest, ACollidingPatchIsRefusedInRedWithTheEarlierPatchNamed)
{
    Open();
    const std::string tall = WritePatch("tall.vkp", TallPatch());
    // The same patch under a second name. The first one turns entry 1 into 1 x 3, so the second no
    // longer finds its old bytes.
    const std::string again = WritePatch("again.vkp", TallPatch());
    const auto report = CheckInstalledPatches(*t, { tall, again });
    ASSERT_TRUE(report.has_value());
    const std::vector<InstalledPatchLine> lines = InstalledPatchLines(*report);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "tall.vkp: 1 line applies, 2 bytes change");
    EXPECT_FALSE(lines[0].refused);
    EXPECT_EQ(lines[0].conflictsWith, std::nullopt);
    const std::string offset = HexText(static_cast<std::uint64_t>(builder.entryOffset(1)), 8);
    // The line ends with the patch and the line number that changed the bytes first; conflictsWith
    // holds the name alone.
    EXPECT_EQ(lines[1].text, "again.vkp: refused (1 problem) \u2190 tall.vkp line 1");
    EXPECT_EQ(lines[1].firstProblem,
        "again.vkp line 1: old bytes " + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kWide))
            + " do not match the file, which holds " + Hex(FullflashBuilder::EntryBytes(FlashKind::SGold, kTall))
            + " at " + offset + "; tall.vkp line 1 changed them");
    EXPECT_TRUE(lines[1].refused);
    EXPECT_EQ(lines[1].conflictsWith, "tall.vkp");
    // One refused patch stops the whole set, so tall.vkp is not installed either, although it
    // applies by itself.
    EXPECT_EQ(InstallPatches(*t, { { tall, again } }).outcome, Outcome::Stopped);
    EXPECT_FALSE(t->installed.has_value());
}

TEST_F(PatchCheckCommandsTest, ChecksAfterInstalledPatchesHoldTheChosenOnesAgainstThem)
{
    const std::string tall = Install();
    t.prompter.prompts.clear();
    // The patch that is already installed is chosen once more, so its old bytes are gone by the
    // time it is checked.
    t.prompter.fileAnswers = { tall };
    EXPECT_EQ(CheckPatch(*t).outcome, Outcome::Stopped);
    ASSERT_EQ(t.prompter.reports().size(), 1u);
    const std::string text = t.prompter.reports()[0].text;
    EXPECT_NE(text.find("tall.vkp line 1 changed them"), std::string::npos) << text;
    // The summary lists the installed patch first and then the chosen one. Both are called
    // tall.vkp, so the order tells them apart.
    EXPECT_TRUE(
        text.ends_with(std::string("tall.vkp: 1 line applies, 2 bytes change") + CR + "tall.vkp: refused (1 problem)"))
        << text;
}

// Two patches made for the bare fullflash both put a picture at the start of
// its free flash; the second is moved onto the first.
TEST_F(PatchCheckCommandsTest, ACollidingGraphicPatchIsOfferedToBeMovedOntoTheEarlierOnes)
{
    const std::filesystem::path picture = t.work() / "big.gpf2";
    test::WriteFile(picture, test::GpfFile(test::DrawnPicture(8, 8, 1), 0x05, true));
    // Makes a patch that puts the picture into one row. It opens the fullflash again each time, so
    // the second patch knows nothing of the first and takes the same place in the free flash.
    const auto patchFor = [&](int row, const std::string& name) {
        Open();
        EXPECT_EQ(LoadPicture(*t, { row, PathText(picture), 0x85, [] { return false; } }).outcome, Outcome::Completed);
        const std::filesystem::path out = t.work() / name;
        EXPECT_EQ(
            SavePatch(*t, { out, [](const std::filesystem::path&) { return false; } }).outcome, Outcome::Completed);
        return PathText(out);
    };
    const std::string first = patchFor(1, "first.vkp");
    const std::string second = patchFor(0, "second.vkp");
    // Drops the replacement that the last call left in row 0, so that the first patch is installed
    // over a clean state.
    Open();
    ASSERT_EQ(InstallPatches(*t, { { first } }).outcome, Outcome::Completed);
    t.prompter.prompts.clear();
    const std::string moved = PathText(t.work() / "moved.vkp");
    // The answers are used up in order: the first names the patch to check, the second the file
    // for the moved patch.
    t.prompter.fileAnswers = { second, moved };
    t.prompter.questionAnswers = { true };
    const CommandResult result = t->run([&] { return CheckPatch(*t); });
    ASSERT_EQ(t.prompter.questions().size(), 1u);
    EXPECT_EQ(t.prompter.questions()[0].question, Question::MovePictures);
    EXPECT_EQ(t.prompter.questions()[0].text, "Move its pictures?" + std::string(1, CR) + second);
    EXPECT_EQ(result.outcome, Outcome::Completed);
    // The moved patch goes into a file of its own, the one file reported as written.
    EXPECT_EQ(result.written, std::vector<std::filesystem::path> { TextPath(moved) });
    EXPECT_EQ(t.prompter.messageTexts().back(), "Done successfully");

    // The moved patch installs after the first; the second itself does not.
    const Bytes bare = test::ReadFile(flash);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(bare.data()), bare.size());
    // Tells whether a patch file applies to the bare fullflash after first.vkp. The texts are held
    // in local strings because the spans only point into them until the check is done.
    const auto checkAfterFirst = [&](const std::string& path) {
        const std::string firstText = test::ReadFile(first);
        const std::string text = test::ReadFile(path);
        const SpanBytes a(std::span(reinterpret_cast<const std::uint8_t*>(firstText.data()), firstText.size()));
        const SpanBytes b(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        const RandomAccessBytes* set[] = { &a, &b };
        return CheckPatchSet(bytes, set, {}).ok();
    };
    // Both original patches write at the same place, so the second finds the bytes of the first
    // there. The moved one has a place of its own.
    EXPECT_FALSE(checkAfterFirst(second));
    EXPECT_TRUE(checkAfterFirst(moved));
    EXPECT_NE(test::ReadFile(moved).find("; ###   first.vkp"), std::string::npos);
}

TEST_F(PatchCheckCommandsTest, AnEmptySetAndCloseShowTheFullflashAsOpened)
{
    Install();
    // An empty list means "no patches": the rows go back to those of the file, while the person's
    // mark and selection stay.
    EXPECT_EQ(InstallPatches(*t, {}).outcome, Outcome::Completed);
    EXPECT_FALSE(t->installed.has_value());
    EXPECT_EQ(WindowTitle(*t), "two.bin[*] \u2014 Pictavo v1.3");
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rows[1].width, 3);
    EXPECT_TRUE(t->replacements.marked(0));
    EXPECT_EQ(t->selectedRow, 0);
    Install();
    // Row 0 is still marked, so closing asks about the pending change; without this answer the
    // test would not reach the closed state it checks.
    t.prompter.choiceAnswers = { 1 }; // Discard row 0's replacement
    FileClose(*t);
    EXPECT_FALSE(t->installed.has_value());
    EXPECT_TRUE(t->rows.empty());
    EXPECT_FALSE(t->flash.isOpen());
    EXPECT_EQ(WindowTitle(*t), "Pictavo v1.3");
    EXPECT_FALSE(HasPendingChanges(*t));
}

TEST_F(PatchCheckCommandsTest, TheSetOfARecentFullflashIsRememberedAndOfferedAgainWhenItOpens)
{
    const std::filesystem::path ini = t.root.path() / "Pictavo.ini";
    // Set before the first open, so that the recent files and their patches are written to the
    // test's own file.
    t->paths.configFile = ini;
    ASSERT_EQ(OpenChosenFile(*t, flash).outcome, Outcome::Completed);
    const std::string tall = WritePatch("tall.vkp", TallPatch());
    ASSERT_EQ(InstallPatches(*t, { { tall } }).outcome, Outcome::Completed);
    const std::string lines = test::ReadFile(ini);
    // The number ties the two lines together: Installed1 holds the patches of the fullflash in
    // MRU1.
    EXPECT_NE(lines.find("MRU1=" + flash + "\r\nInstalled1=" + tall + "\r\n"), std::string::npos) << lines;
    FileClose(*t);

    // Another fullflash takes the first recent entry; the set moves along.
    FullflashBuilder other(FlashKind::SGold);
    other.entry({ 1, 1, 0x05, 0, 0x200000 });
    const std::string otherPath = PathText(other.write(t.work() / "other.bin"));
    ASSERT_EQ(OpenChosenFile(*t, otherPath).outcome, Outcome::Completed);
    EXPECT_TRUE(t.prompter.questions().empty());
    // The other fullflash is now entry 1 and the first one has become entry 2, so its patches must
    // be stored under 2 as well.
    EXPECT_NE(test::ReadFile(ini).find("Installed2=" + tall + "\r\n"), std::string::npos);

    // A new run reads the file: declined, the fullflash opens bare; taken, with its set.
    t->settings.recentFiles.forgetInstalledPatches();
    // The sets in memory were dropped just before, so what is offered below can come only from the
    // file.
    ReadConfiguration(*t);
    t.prompter.prompts.clear();
    // One answer for each of the two opens that follow: the first declines, the second accepts.
    t.prompter.questionAnswers = { false, true };
    EXPECT_EQ(OpenChosenFile(*t, flash).outcome, Outcome::Completed);
    EXPECT_FALSE(t->installed.has_value());
    ASSERT_EQ(t.prompter.questions().size(), 1u);
    EXPECT_EQ(t.prompter.questions()[0].question, Question::InstallPatches);
    EXPECT_EQ(
        t.prompter.questions()[0].text, "Install the patches this fullflash had again?" + std::string(1, CR) + tall);
    EXPECT_EQ(t.prompter.questions()[0].title, "Installed patches");
    // Declining forgets nothing: the next open asks again.
    EXPECT_EQ(OpenChosenFile(*t, flash).outcome, Outcome::Completed);
    ASSERT_TRUE(t->installed.has_value());
    EXPECT_EQ(t->installed->paths, std::vector<std::string> { tall });
    // The height of 3 shows that the patch has taken effect and is not merely listed.
    EXPECT_EQ(t->rows[1].height, 3);
}

TEST_F(PatchCheckCommandsTest, OpeningAnotherFullflashForgetsTheInstalledPatches)
{
    FullflashBuilder other(FlashKind::SGold);
    // One entry where the first fullflash has two, so the number of rows tells which file is on
    // show.
    other.entry({ 1, 1, 0x05, 0, 0x200000 });
    const std::string otherPath = PathText(other.write(t.work() / "other.bin"));
    Install();
    // Install() leaves row 0 marked, so the open has to ask first; this answer lets it go on.
    t.prompter.choiceAnswers = { 1 }; // Discard row 0's replacement
    EXPECT_EQ(OpenChosenFile(*t, otherPath).outcome, Outcome::Completed);
    EXPECT_FALSE(t->installed.has_value());
    EXPECT_EQ(t->rows.size(), 1u);
    EXPECT_EQ(WindowTitle(*t), "other.bin[*] \u2014 Pictavo v1.3");
    EXPECT_FALSE(HasPendingChanges(*t));
}

} // namespace
} // namespace pictavo
