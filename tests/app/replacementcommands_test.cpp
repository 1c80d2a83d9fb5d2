// std
#include <filesystem>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/entrystates.h"
#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "support/patchfixture.h"
#include "support/picturefiles.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;

// Loads picture files over the stored pictures of a small flash and checks what is kept: the
// replacement file, the row's mark, the picture shown and whether a patch can be saved. SetUp
// opens a flash of 30 known pictures, and the tests script the answers to the dialogs before they
// run a command. Source makes the input files, LoadInto runs a single load, and Replacement and
// ReplacementType look at the file it leaves. Refusals are checked as closely as successes, since
// a refused load must leave neither a file nor a mark behind.
class ReplacementTest : public ::testing::Test {
protected:
    test::TestProgram program;

    void SetUp() override
    {
        std::vector<test::StoredPicture> pictures;
        // The row number goes into the drawing, so a test can rebuild the stored picture of row 3
        // as DrawnPicture(8, 8, 3) stored as 0x88.
        for (int i = 0; i < 30; ++i)
            pictures.push_back({ test::DrawnPicture(8, 8, i), 0x88, 0 });
        const test::FixtureFlash fixture = test::BuildFixtureFlash(FlashKind::SGold, pictures);
        const std::filesystem::path path = program.work() / "flash.bin";
        test::WriteFile(path, fixture.image);
        EXPECT_EQ(OpenFullflash(*program, PathText(path)).outcome, Outcome::Completed);
        program.loadEnglish();
        // Opening the flash may have left records here; the tests count prompts and progress
        // values from zero.
        program.prompter.prompts.clear();
        program.progress.values.clear();
    }

    // Writes the picture as a GPF file in the work folder and returns its path. The ending of the
    // name chooses the form: ".gpf2" gives the second one, another name the first.
    std::filesystem::path Source(const std::string& name, const PictureBuffer& picture, int typeCode = 0x08)
    {
        const std::filesystem::path path = program.work() / name;
        // The length is tested first because size() - 5 would wrap around for a shorter name and
        // substr would throw.
        test::WriteFile(
            path, test::GpfFile(picture, typeCode, name.size() > 5 && name.substr(name.size() - 5) == ".gpf2"));
        return path;
    }

    // Selects the row, queues one answer for the file dialog and runs the load. An answer to the
    // compress question has to be set by the caller beforehand.
    void LoadInto(int row, const std::string& answer, int typeCode, Outcome expected = Outcome::Completed)
    {
        program->selectedRow = row;
        program.prompter.fileAnswers.push_back(answer);
        EXPECT_EQ(AskLoadPicture(*program, typeCode).outcome, expected) << answer;
    }

    // Gives the path whether or not the file exists. The optional is not tested, so the store must
    // be able to name a file for the row.
    std::filesystem::path Replacement(int row) const { return *program.program->replacements.pictureFile(row); }

    // The type code in the replacement file's header, or -1 without one.
    int ReplacementType(int row) const
    {
        if (FileMissing(Replacement(row)))
            return -1;
        const Bytes file = test::ReadFile(Replacement(row));
        // The code is stored low byte first: bytes 8A 00 give 0x8A. The casts keep a byte above
        // 0x7F from turning negative where char is signed.
        return static_cast<unsigned char>(file[24]) | static_cast<unsigned char>(file[25]) << 8;
    }

    // True while there is a replacement that could go into a patch.
    bool SavePatchEnabled() const { return EntryStatesOf(*program.program).savePatch; }
};

TEST_F(ReplacementTest, LoadPictureKeepsTheConvertedPicture)
{
    const PictureBuffer picture = test::DrawnPicture(10, 6, 3);
    // The answer has a "(" after the file name, and the load must still find the file.
    LoadInto(7, PathText(Source("new.gpf2", picture)) + "(", 0x88);
    // The file dialog comes first and the compress question second; the checks below rely on this
    // order.
    ASSERT_EQ(program.prompter.prompts.size(), 2u);
    const FileDialogRequest& request = program.prompter.prompts[0].request;
    EXPECT_EQ(request.defaultName, "0007");
    EXPECT_EQ(request.title, program->openDialogTitle());
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].text, "Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)");
    EXPECT_EQ(request.filters[0].pattern, "*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png");
    EXPECT_EQ(program.prompter.prompts[1].question, Question::Compress);
    EXPECT_EQ(program.prompter.prompts[1].text, "Compress GPF?");

    EXPECT_EQ(Replacement(7), program.tmp() / "0007.gpf2");
    // 0x88 was asked for, but no yes was scripted for the compress question, so the 0x80 bit is
    // dropped and 0x08 is left.
    EXPECT_EQ(ReplacementType(7), 0x08);
    const Bytes file = test::ReadFile(Replacement(7));
    EXPECT_EQ(file.substr(0, 16), "GraphPatchFile_2");
    EXPECT_EQ(file.size() % 16, 0u);
    EXPECT_TRUE(program->replacements.marked(7));
    EXPECT_TRUE(SavePatchEnabled());
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(picture, 0x08)));
    // The first 40 characters end just before the byte count. A replacement is described with
    // number 0 here, not with its row number 7.
    EXPECT_EQ(program->pictureDescription().substr(0, 40), "0 :: 10 x 6 :: 16bit :: uncompressed :: ");

    // Showing another row in between makes sure the replacement is brought back, and not just left
    // in the buffer by the load.
    program->selectedRow = 2;
    ASSERT_EQ(ShowSelectedPicture(*program), ShowOutcome::Shown);
    program->selectedRow = 7;
    ASSERT_EQ(ShowSelectedPicture(*program), ShowOutcome::Shown);
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(picture, 0x08)));
}

TEST_F(ReplacementTest, DiscardReplacementBringsTheStoredPictureBackAndTheLastOneDisablesSavePatch)
{
    // Two replacements are needed: discarding the first must keep the patch entry enabled, and
    // discarding the second must disable it.
    LoadInto(3, PathText(Source("a.gpf2", test::DrawnPicture(10, 6, 3))), 0x88);
    LoadInto(5, PathText(Source("b.gpf2", test::DrawnPicture(4, 4, 1))), 0x88);
    program->selectedRow = 3;
    EXPECT_TRUE(EntryStatesOf(*program).discardReplacement);
    program.prompter.prompts.clear();

    // Discarding asks nothing. It deletes the file, clears the mark and shows the stored picture
    // at once.
    EXPECT_EQ(DiscardReplacement(*program).outcome, Outcome::Completed);
    EXPECT_TRUE(program.prompter.prompts.empty());
    EXPECT_TRUE(FileMissing(Replacement(3)));
    EXPECT_FALSE(program->replacements.marked(3));
    EXPECT_TRUE(SavePatchEnabled());
    EXPECT_FALSE(EntryStatesOf(*program).discardReplacement);
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(test::DrawnPicture(8, 8, 3), 0x88)));
    EXPECT_EQ(program->pictureDescription(),
        "0003 :: 8 x 8 :: 16bit :: compressed :: "
            + std::to_string(static_cast<std::int64_t>(program->picture.dataSize)) + " bytes");
    // The row has no replacement any more, so a second discard stops.
    EXPECT_EQ(DiscardReplacement(*program).outcome, Outcome::Stopped);

    program->selectedRow = 5;
    EXPECT_EQ(DiscardReplacement(*program).outcome, Outcome::Completed);
    EXPECT_FALSE(SavePatchEnabled());
    EXPECT_TRUE(FileMissing(Replacement(5)));
}

TEST_F(ReplacementTest, ShowOriginalShowsTheStoredPictureOfABoldRowOnly)
{
    const PictureBuffer replacement = test::DrawnPicture(10, 6, 3);
    LoadInto(3, PathText(Source("a.gpf2", replacement)), 0x88);
    const PictureBuffer stored = test::StoredAs(test::DrawnPicture(8, 8, 3), 0x88);
    // The switch changes just what is shown: the mark and the replacement file stay.
    ShowOriginal(*program, true);
    EXPECT_TRUE(program->controls.checked(ControlId::ViewShowOriginal));
    EXPECT_TRUE(test::SamePicture(program->picture, stored));
    EXPECT_TRUE(program->replacements.marked(3));
    EXPECT_FALSE(FileMissing(Replacement(3)));
    // Row 4 has no replacement, so it shows its stored picture with the switch on as well.
    program->selectedRow = 4;
    ASSERT_EQ(ShowSelectedPicture(*program), ShowOutcome::Shown);
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(test::DrawnPicture(8, 8, 4), 0x88)));
    program->selectedRow = 3;
    ShowOriginal(*program, false);
    // The replacement comes back as 0x08, since the compress question got no yes during the load.
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(replacement, 0x08)));
}

TEST_F(ReplacementTest, CompressionAnswerDecidesTheFlag)
{
    const std::filesystem::path source = Source("new.gpf2", test::DrawnPicture(10, 6, 3));
    // A yes keeps the 0x80 bit of the type code, so 0x8A is written as asked.
    program.prompter.questionAnswers = { true };
    LoadInto(1, PathText(source), 0x8A);
    EXPECT_EQ(ReplacementType(1), 0x8A);
    // With this setting pictures are compressed without the question, which is why no question may
    // be recorded for the second load.
    program->settings.cmpGPF = true;
    program.prompter.prompts.clear();
    LoadInto(2, PathText(source), 0x85);
    EXPECT_EQ(ReplacementType(2), 0x85);
    EXPECT_TRUE(program.prompter.questions().empty());
}

// 0x81 is the 1bit type with the compress bit. It is refused whether or not the row already has a
// replacement, and without the bit it is accepted as 0x01.
TEST_F(ReplacementTest, CompressedOneBitIsRefused)
{
    const std::filesystem::path source = Source("new.gpf2", test::DrawnPicture(10, 6, 3));
    program->settings.cmpGPF = true;
    LoadInto(1, PathText(source), 0x88);
    ASSERT_TRUE(program->replacements.marked(1));
    LoadInto(1, PathText(source), 0x81, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "1bit GPF can't be saved in this form" });
    // The earlier replacement survives the refusal.
    EXPECT_EQ(ReplacementType(1), 0x88);
    // Row 3 had no replacement before, so the refusal must not leave a new file either.
    LoadInto(3, PathText(source), 0x81, Outcome::Stopped);
    EXPECT_FALSE(program->replacements.marked(3));
    EXPECT_EQ(ReplacementType(3), -1);

    // The question is asked again now, and the no turns 0x81 into 0x01.
    program->settings.cmpGPF = false;
    program.prompter.questionAnswers = { false };
    LoadInto(3, PathText(source), 0x81);
    EXPECT_EQ(ReplacementType(3), 0x01);
    EXPECT_TRUE(program->replacements.marked(3));
}

TEST_F(ReplacementTest, FilesThatGiveNoPictureLeaveNoReplacement)
{
    const std::filesystem::path text = program.work() / "notes.txt";
    test::WriteFile(text, "hello");
    const std::filesystem::path bad = program.work() / "bad.gpf2";
    // The name ends in .gpf2 but the content is no GPF file. This gives a second message that the
    // text file does not get.
    test::WriteFile(bad, Bytes(64, 'x'));
    const std::filesystem::path wide = Source("wide.gpf2", test::DrawnPicture(241, 10, 1));
    struct Case {
        std::string answer;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        { PathText(program.work() / "absent.gpf2"),
            { "File not found!\r" + PathText(program.work() / "absent.gpf2") } },
        { PathText(text), { "Unknown file format" } },
        { PathText(bad), { "Unknown file format", "error was occupated" } },
        { PathText(wide), { "The picture is too large!" } },
    };
    for (const Case& c : cases) {
        program.prompter.prompts.clear();
        // The cases share row 4, so a file or mark left by one of them would also show in the
        // next.
        LoadInto(4, c.answer, 0x88, Outcome::Stopped);
        EXPECT_EQ(program.prompter.messageTexts(), c.messages) << c.answer;
        EXPECT_FALSE(program->replacements.marked(4)) << c.answer;
        EXPECT_EQ(ReplacementType(4), -1) << c.answer;
    }
    EXPECT_FALSE(SavePatchEnabled());
    program.prompter.prompts.clear();
    // An empty answer cancels the dialog. One prompt means that neither a message nor the compress
    // question followed.
    LoadInto(4, "", 0x88, Outcome::Cancelled);
    EXPECT_EQ(program.prompter.prompts.size(), 1u);
}

TEST_F(ReplacementTest, NoTemporaryFolderIsSaid)
{
    const std::filesystem::path source = Source("new.gpf2", test::DrawnPicture(4, 4, 1));
    program->settings.cmpGPF = true;
    // There is no folder to write to, just the name it would have had. The store is built anew
    // from it, because the one in use came from the test program's own folder.
    program->paths.temporary = TemporaryFolder(std::nullopt, "/missing/pictavo-1000");
    program->replacements = ReplacementStore(program->paths.temporary);
    LoadInto(7, PathText(source), 0x88, Outcome::Stopped);
    // The message names the full path of the file that could not be written, with the folder that
    // is missing.
    EXPECT_EQ(
        program.prompter.messageTexts(), std::vector<std::string> { "Can't write\r/missing/pictavo-1000/0007.gpf2" });
    EXPECT_FALSE(program->replacements.marked(7));
    EXPECT_FALSE(SavePatchEnabled());
}

// Gives neighbouring pixels different colours, so that shifted or mirrored rows and swapped
// channels show up. The casts wrap at 256: pixel 7 has 7 * 40 = 280, which becomes 24.
std::vector<test::Rgba> BmpPixels(int width, int height)
{
    std::vector<test::Rgba> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back({ static_cast<std::uint8_t>(i * 40), static_cast<std::uint8_t>(255 - i * 9),
            static_cast<std::uint8_t>(i * 3), 255 });
    return pixels;
}

TEST_F(ReplacementTest, OutsidePicturesGoThroughThePictureLoader)
{
    program->settings.cmpGPF = true;
    const std::filesystem::path bmp = program.work() / "new.bmp";
    test::WriteFile(bmp, test::BuildBmp(24, 6, 4, BmpPixels(6, 4)));
    // 0x8A is the 24bit type, so the channels of the 24bit BMP can be compared exactly.
    LoadInto(1, PathText(bmp), 0x8A);
    ASSERT_EQ(ReplacementType(1), 0x8A);
    EXPECT_EQ(program->picture.width, 6);
    EXPECT_EQ(program->picture.height, 4);
    const auto pixels = BmpPixels(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const Pixel& p = program->picture.at(x, y);
            // The expected pixels lie row after row from the top, 6 to a row: x = 1, y = 2 is
            // index 13.
            const test::Rgba& e = pixels[static_cast<std::size_t>(x + 6 * y)];
            EXPECT_EQ(std::vector<int>({ p.r, p.g, p.b }), std::vector<int>({ e.r, e.g, e.b })) << x << "," << y;
        }
}

TEST_F(ReplacementTest, RefusedOutsidePicturesLeaveNoReplacement)
{
    program->settings.cmpGPF = true;
    const std::filesystem::path large = program.work() / "large.bmp";
    test::WriteFile(large, test::BuildBmp(24, 241, 2, BmpPixels(241, 2)));
    const std::filesystem::path bmpNamedPng = program.work() / "named.png";
    // BMP content under a .png name: it ends at nConvert just like the PNG below.
    test::WriteFile(bmpNamedPng, test::BuildBmp(24, 2, 2, BmpPixels(2, 2)));
    const std::filesystem::path png = program.work() / "real.png";
    // A signature and a header chunk without image data are enough, because the load stops before
    // the pixels are needed.
    test::WriteFile(png, test::PngSignature() + test::PngChunk("IHDR", test::IhdrData(2, 2, 8, 2)));
    // A path with no program behind it makes the result independent of what is installed on the
    // machine.
    program->settings.nConvert = PathText(program.work() / "nconvert-missing");
    const std::pair<std::filesystem::path, std::vector<std::string>> cases[] = {
        { large, { "The picture is too large!" } },
        { bmpNamedPng, { "File not found!" } },
        { png, { "File not found!" } },
    };
    for (const auto& [path, messages] : cases) {
        program.prompter.prompts.clear();
        // Taken anew in each round, since an earlier case may have changed the buffer.
        const std::int16_t width = program->picture.width;
        LoadInto(2, PathText(path), 0x88, Outcome::Stopped);
        EXPECT_EQ(program.prompter.messageTexts(), messages) << path;
        EXPECT_EQ(ReplacementType(2), -1) << path;
        EXPECT_FALSE(program->replacements.marked(2)) << path;
        // The wide BMP is refused for its size, so the nConvert title is expected for the two .png
        // names alone.
        if (path != large) {
            EXPECT_EQ(program.prompter.messages().back().title, "nConvert") << path;
        }
        if (path != bmpNamedPng) {
            EXPECT_EQ(program->picture.width, width) << path;
        }
    }
}

TEST_F(ReplacementTest, LoadPicturesTakesTheFirstKindFoundForEachNumber)
{
    const std::filesystem::path folder = program.work() / "folder";
    std::filesystem::create_directories(folder);
    test::WriteFile(folder / "0000.gpf2", test::GpfFile(test::DrawnPicture(4, 4, 1), 0x08, true));
    // Number 5 has two files. The .png is no picture and would stop the run if it were taken, so
    // success shows that the .gpf2 comes first.
    test::WriteFile(folder / "0005.png", "not a picture");
    test::WriteFile(folder / "0005.gpf2", test::GpfFile(test::DrawnPicture(5, 5, 2), 0x08, true));
    // The last row, in the first GPF form; both forms are found in one run. Numbers without a file
    // are passed over.
    test::WriteFile(folder / "0029.gpf", test::GpfFile(test::DrawnPicture(6, 6, 3), 0x08, false));
    program.prompter.folderAnswers = { PathText(folder) };
    // One answer each for rows 0, 5 and 29, but the third is not used: the no at row 5 holds for
    // row 29 too, which therefore ends as 0x08.
    program.prompter.questionAnswers = { true, false, true };
    EXPECT_EQ(AskLoadPictures(*program, 0x88).outcome, Outcome::Completed);
    ASSERT_EQ(program.prompter.prompts[0].kind, test::Prompt::Kind::Folder);
    EXPECT_EQ(program.prompter.prompts[0].title, "Select folder to open");
    EXPECT_EQ(program.prompter.prompts[0].flags, 1);
    // A Cancel stays for every later picture of the run.
    EXPECT_EQ(ReplacementType(0), 0x88);
    EXPECT_EQ(ReplacementType(5), 0x08);
    EXPECT_EQ(ReplacementType(29), 0x08);
    for (int row = 0; row < 30; ++row)
        EXPECT_EQ(program->replacements.marked(row), row == 0 || row == 5 || row == 29) << row;
    // Progress is reported once for each of the 30 rows, with or without a file: the first value
    // is 100 / 30, cut to 3, and the last is 100.
    ASSERT_EQ(program.progress.values.size(), 30u);
    EXPECT_EQ(program.progress.values.front(), 3);
    EXPECT_EQ(program.progress.values.back(), 100);
    EXPECT_TRUE(SavePatchEnabled());
    EXPECT_EQ(program.prompter.messages().back().tone, MessageTone::Success);
    // The picture of the last file loaded, row 29, stays in view.
    EXPECT_TRUE(test::SamePicture(program->picture, test::StoredAs(test::DrawnPicture(6, 6, 3), 0x08)));
}

TEST_F(ReplacementTest, LoadPicturesWithHexNamesKeepsDecimalReplacementFiles)
{
    program->settings.hexNames = true;
    program->settings.zeroPaddedNames = true;
    program->settings.cmpGPF = true;
    const std::filesystem::path folder = program.work() / "folder";
    std::filesystem::create_directories(folder);
    // With hex names padded by zeros, 01A stands for row 26 (1 * 16 + 10). The setting is for the
    // files read; the replacement is still called 0026.
    test::WriteFile(folder / "01A.gpf2", test::GpfFile(test::DrawnPicture(4, 4, 1), 0x08, true));
    program.prompter.folderAnswers = { PathText(folder) };
    EXPECT_EQ(AskLoadPictures(*program, 0x85).outcome, Outcome::Completed);
    EXPECT_EQ(ReplacementType(26), 0x85);
    EXPECT_EQ(Replacement(26).filename(), "0026.gpf2");
}

TEST_F(ReplacementTest, LoadPicturesStopsAtARefusal)
{
    const std::filesystem::path folder = program.work() / "folder";
    std::filesystem::create_directories(folder);
    test::WriteFile(folder / "0001.gpf2", test::GpfFile(test::DrawnPicture(4, 4, 1), 0x08, true));
    // The broken file stands between two good ones: row 1 is kept, row 2 is refused, and row 3 is
    // not reached.
    test::WriteFile(folder / "0002.gpf2", Bytes(64, 'x'));
    test::WriteFile(folder / "0003.gpf2", test::GpfFile(test::DrawnPicture(4, 4, 3), 0x08, true));
    program->settings.cmpGPF = true;
    program.prompter.folderAnswers = { PathText(folder) };
    EXPECT_EQ(AskLoadPictures(*program, 0x88).outcome, Outcome::Stopped);
    EXPECT_TRUE(program->replacements.marked(1));
    EXPECT_FALSE(program->replacements.marked(2));
    EXPECT_FALSE(program->replacements.marked(3));
    // The picture kept before the refusal can go into a patch.
    EXPECT_TRUE(SavePatchEnabled());
    EXPECT_EQ(
        program.prompter.messageTexts(), (std::vector<std::string> { "Unknown file format", "error was occupated" }));
}

TEST_F(ReplacementTest, EverySubMenuEntryChoosesItsType)
{
    program->settings.cmpGPF = true;
    const std::filesystem::path source = Source("new.gpf2", test::DrawnPicture(4, 4, 1));
    // The expected codes carry the 0x80 bit because cmpGPF is on. LoadPicture1bit is expected to
    // give 0x8A, the same as LoadPicture24bit.
    const std::pair<ControlId, int> loads[]
        = { { ControlId::LoadPicture8bit, 0x85 }, { ControlId::LoadPicture16bit, 0x88 },
              { ControlId::LoadPicture24bit, 0x8A }, { ControlId::LoadPicture1bit, 0x8A } };
    for (const auto& [name, type] : loads) {
        // The loads share one row, so each overwrites the replacement before it, and a changed
        // type code shows that the new file was written.
        program->selectedRow = 1;
        program.prompter.fileAnswers.push_back(PathText(source));
        EXPECT_TRUE(RunReplacementMenuEntry(*program, name));
        EXPECT_EQ(ReplacementType(1), type) << SpecOf(name).name;
    }
    const std::filesystem::path folder = program.work() / "folder";
    std::filesystem::create_directories(folder);
    test::WriteFile(folder / "0002.gpf2", test::GpfFile(test::DrawnPicture(4, 4, 1), 0x08, true));
    for (const auto& [name, type] :
        std::initializer_list<std::pair<ControlId, int>> { { ControlId::LoadPictures8bit, 0x85 },
            { ControlId::LoadPictures16bit, 0x88 }, { ControlId::LoadPictures24bit, 0x8A } }) {
        // Each run asks for the folder again, so an answer is queued per entry.
        program.prompter.folderAnswers.push_back(PathText(folder));
        EXPECT_TRUE(RunReplacementMenuEntry(*program, name));
        EXPECT_EQ(ReplacementType(2), type) << SpecOf(name).name;
    }
    EXPECT_EQ(ReplacementMenuEntries().size(), 8u);
    // An entry that does not belong to this menu is reported back as not handled.
    EXPECT_FALSE(RunReplacementMenuEntry(*program, ControlId::ListSavePatch));
}

} // namespace
} // namespace pictavo
