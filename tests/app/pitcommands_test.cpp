// std
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/exportcommands.h"
#include "app/pitcommands.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/pitfiles.h"
#include "support/fixtureflashtest.h"
#include "support/patchfixture.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FourPictures;
using test::StoredPicture;

// Tests backing up a fullflash's picture table and picture area to two files, and rebuilding both
// from a folder of gpf files. Folder and question answers are queued in the test prompter before a
// command runs, and the command takes them in order. The expected bytes are cut from the generated
// flash image or assembled by hand, and rebuilt files are also written back into a copy of the
// image and opened in a second program. Every fixture flash keeps its table at 0x100000 and its
// area at 0x200000, which the output file names repeat.
constexpr char CR = '\r';

class PitCommandsTest : public test::FixtureFlashTest { };

TEST_F(PitCommandsTest, BackupCopiesTableAndAreaExactly)
{
    // The table length depends on the kind's entry size, so both kinds go through the same checks
    // with a length computed from the fixture.
    for (FlashKind kind : { FlashKind::SGold, FlashKind::E71 }) {
        Open(kind, FourPictures());
        const std::filesystem::path folder = program.work() / (kind == FlashKind::SGold ? "sgold" : "e71");
        std::filesystem::create_directories(folder);
        program.prompter.folderAnswers = { PathText(folder) };
        const CommandResult result = AskBuckUpPIT(*program);
        EXPECT_EQ(result.outcome, Outcome::Completed);
        const std::vector<std::filesystem::path>& written = result.written;
        ASSERT_EQ(written.size(), 2u);
        EXPECT_EQ(written[0], folder / "0x0100000.bin");
        EXPECT_EQ(written[1], folder / "0x0200000.bin");
        const auto entries = static_cast<std::size_t>(4 * fixture.entrySize);
        EXPECT_EQ(test::ReadFile(written[0]), fixture.image.substr(0x100000, entries));
        // The area ends with the last byte of the last picture, without padding or trailing flash
        // contents.
        const std::int64_t end = fixture.dataOffsets.back() + static_cast<std::int64_t>(fixture.data.back().size());
        EXPECT_EQ(test::ReadFile(written[1]), fixture.image.substr(0x200000, static_cast<std::size_t>(end - 0x200000)));
        EXPECT_EQ(program->selectedRow, 3);
        EXPECT_EQ(program.prompter.messages().back().tone, MessageTone::Success);
    }
}

TEST_F(PitCommandsTest, BackupCancelledAtTheAreaKeepsTheTable)
{
    Open(FlashKind::SGold, FourPictures());
    // Only the area's file exists beforehand, so the table is written without a question and the
    // single "no" answers the one about overwriting the area.
    test::WriteFile(program.work() / "0x0200000.bin", "area");
    program.prompter.folderAnswers = { PathText(program.work()) };
    program.prompter.questionAnswers = { false };
    const CommandResult result = AskBuckUpPIT(*program);
    EXPECT_EQ(result.outcome, Outcome::Cancelled);
    // A cancelled backup still lists what it had written before the answer.
    EXPECT_EQ(result.written, std::vector<std::filesystem::path> { program.work() / "0x0100000.bin" });
    EXPECT_EQ(test::ReadFile(program.work() / "0x0200000.bin"), "area");
}

// Starts from five uncompressed 40 x 40 pictures of 3200 bytes each, so the old area holds 16000
// bytes and limits what a rebuild may take up.
class RebuildTest : public PitCommandsTest {
protected:
    std::filesystem::path source;
    std::filesystem::path destination;

    void SetUp() override
    {
        std::vector<StoredPicture> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.push_back({ test::DrawnPicture(40, 40, i), 0x08, 0 });
        Open(FlashKind::SGold, pictures);
        source = program.work() / "source";
        destination = program.work() / "rebuilt";
        std::filesystem::create_directories(source);
        std::filesystem::create_directories(destination);
    }

    CommandResult Rebuild()
    {
        // The source folder is asked for first and the destination second; swapping the answers
        // would search the empty folder and write into the sources.
        program.prompter.folderAnswers = { PathText(source), PathText(destination) };
        return AskRebuildPIT(*program);
    }

    // The fullflash with the rebuilt files written over table and area.
    void WriteBackAndReopen(const std::vector<std::filesystem::path>& files)
    {
        // Works on a copy, and each replacement overwrites exactly as many bytes as it inserts, so
        // the image keeps its length and nothing behind the files moves. The order of the list
        // matters: table first, then area.
        Bytes image = fixture.image;
        const Bytes table = test::ReadFile(files.at(0));
        const Bytes area = test::ReadFile(files.at(1));
        image.replace(0x100000, table.size(), table);
        image.replace(0x200000, area.size(), area);
        // A fresh program has no replacement marks, so the pictures it shows come from the rebuilt
        // flash alone.
        patched = std::make_unique<test::TestProgram>();
        const std::filesystem::path path = patched->work() / "rebuilt.bin";
        test::WriteFile(path, image);
        EXPECT_EQ(OpenFullflash(**patched, PathText(path)).outcome, Outcome::Completed);
    }
};

TEST_F(RebuildTest, EveryPictureFromItsSourceEmptyOnesIncluded)
{
    const PictureBuffer zero = test::DrawnPicture(12, 10, 1);
    const PictureBuffer one = test::DrawnPicture(9, 7, 2);
    const PictureBuffer three = test::DrawnPicture(16, 16, 3);
    test::WriteFile(source / "0000.gpf2", test::GpfFile(zero, 0x88, true));
    test::WriteFile(source / "0001.gpf", test::GpfFile(one, 0x05, false));
    test::WriteFile(source / "0003.gpf2", test::GpfFile(three, 0x0A, true));
    Bytes odd = test::GpfFile(test::DrawnPicture(5, 5, 4), 0x8A, true);
    // Five extra bytes leave this file's data at a length that is no multiple of 16, which makes
    // the rebuild pad it.
    odd += Bytes(5, '\x77');
    test::WriteFile(source / "0004.gpf2", odd);
    // Row 3 is marked: its replacement wins over the source folder's file.
    const PictureBuffer replacement = Replace(3, test::DrawnPicture(8, 8, 9), 0x85);

    const CommandResult rebuilt = Rebuild();
    ASSERT_EQ(rebuilt.outcome, Outcome::Completed)
        << (program.prompter.messageTexts().empty() ? "" : program.prompter.messageTexts().back());
    const std::vector<std::filesystem::path>& written = rebuilt.written;
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], destination / "0x0100000.bin");
    EXPECT_EQ(written[1], destination / "0x0200000.bin");
    EXPECT_EQ(program.prompter.messages().back().tone, MessageTone::Success);
    EXPECT_EQ(program.progress.values.back(), 100);

    const Bytes replacementFile = test::ReadFile(*program.program->replacements.pictureFile(3));
    // One source per row, in row order: row 2 has no file and gets the empty picture, row 3 uses
    // its replacement instead of the 16 x 16 file, and row 4 keeps its extra bytes.
    const std::vector<Bytes> sources = { test::GpfFile(zero, 0x88, true), test::GpfFile(one, 0x05, false),
        EmptyPictureFile(), replacementFile, odd };
    Bytes area;
    Bytes table;
    for (const Bytes& file : sources) {
        // The picture data starts after a 32-byte header in both formats.
        const Bytes data = file.substr(32);
        const ByteSource header = ByteSource::fromBytes(file);
        ByteCursor cursor(header);
        const auto read = ReadGpfHeader(cursor);
        ASSERT_TRUE(read);
        // An entry is width, height, type, a zero byte and the little-endian address. The address
        // uses the area's length before this picture is appended, so this has to come before the
        // next step: the first entry gets 0xA0200000, and the second follows the first picture's
        // padded data.
        table += Bytes {
            static_cast<char>(read->width), static_cast<char>(read->height), static_cast<char>(read->typeCode), '\0'
        } + LittleEndianBytes(0xA0200000u + area.size(), 4);
        // Pads to the next multiple of 16: 5 bytes over need 11 zeros, and an exact multiple needs
        // none because of the outer remainder.
        area += data + Bytes((16 - data.size() % 16) % 16, '\0');
    }
    EXPECT_EQ(test::ReadFile(written[0]), table);
    EXPECT_EQ(test::ReadFile(written[1]), area);

    WriteBackAndReopen(written);
    ASSERT_EQ((*patched)->rows.size(), 5u);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(0), test::StoredAs(zero, 0x88)));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(1), test::StoredAs(one, 0x05)));
    // The row without a source becomes a single 1bit pixel, which takes one byte of data, instead
    // of being dropped, so later rows keep their numbers.
    EXPECT_EQ((std::tuple { (*patched)->rows[2].width, (*patched)->rows[2].height, (*patched)->rows[2].typeCode }),
        (std::tuple { 1, 1, std::uint8_t { 0x01 } }));
    const PictureBuffer empty = ShownInPatched(2);
    EXPECT_EQ(empty.dataSize, 1);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), replacement));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(4), test::StoredAs(test::DrawnPicture(5, 5, 4), 0x8A)));
    // Rebuilding reads the replacement but leaves its mark in the opened program.
    EXPECT_TRUE(program->replacements.marked(3));
}

TEST_F(RebuildTest, HexFileNamesAreLookedUp)
{
    program->settings.hexNames = true;
    const PictureBuffer picture = test::DrawnPicture(6, 6, 1);
    // With hex names the lookup uses three digits, where the decimal form has four. The other four
    // rows have no file and become empty pictures, which does not stop the rebuild.
    test::WriteFile(source / "002.gpf", test::GpfFile(picture, 0x08, false));
    const CommandResult rebuilt = Rebuild();
    EXPECT_EQ(rebuilt.outcome, Outcome::Completed);
    ASSERT_EQ(rebuilt.written.size(), 2u);
    WriteBackAndReopen(rebuilt.written);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(2), test::StoredAs(picture, 0x08)));
}

TEST_F(RebuildTest, TooMuchDataStopsAfterThePictureThatCrossed)
{
    program.loadEnglish();
    // Only picture 3 is taller, by one row of 40 pixels at two bytes, so the total is 16080 bytes
    // against the 16000 available.
    for (int i = 0; i < 5; ++i)
        test::WriteFile(source / (PadZeros(std::to_string(i), 4, true) + ".gpf2"),
            test::GpfFile(test::DrawnPicture(40, i == 3 ? 41 : 40, i), 0x08, true));
    program.prompter.prompts.clear();
    const CommandResult rebuilt = Rebuild();
    // Stopped here does not mean that nothing was written: both files are listed and include the
    // picture that crossed the limit.
    EXPECT_EQ(rebuilt.outcome, Outcome::Stopped);
    EXPECT_EQ(rebuilt.written,
        (std::vector<std::filesystem::path> { destination / "0x0100000.bin", destination / "0x0200000.bin" }));
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "The rebuilt pictures do not fit into the old picture area!" });
    // The old area holds 5 x 3200 bytes; picture 3 takes 3280, so picture 4 crosses.
    EXPECT_EQ(test::ReadFile(destination / "0x0100000.bin").size(), 5u * 8);
    EXPECT_EQ(test::ReadFile(destination / "0x0200000.bin").size(), 4u * 3200 + 3280);
}

// The old area ends with the last picture's data, not where it starts: the
// files exported from an unchanged fullflash rebuild its table and area.
TEST_F(PitCommandsTest, UnchangedExportRebuildsTheBackup)
{
    std::vector<StoredPicture> pictures;
    for (int i = 0; i < 3; ++i)
        pictures.push_back({ test::DrawnPicture(8, 8, i), 0x08, 0 });
    pictures.push_back({ test::DrawnPicture(5, 5, 3), 0x08, 0 }); // 50 bytes: its file pads them to 64
    Open(FlashKind::SGold, pictures);
    const std::filesystem::path exported = program.work() / "exported";
    const std::filesystem::path backup = program.work() / "backup";
    const std::filesystem::path rebuilt = program.work() / "rebuilt";
    for (const auto& folder : { exported, backup, rebuilt })
        std::filesystem::create_directories(folder);
    program.prompter.questionAnswers = { true };
    program.prompter.folderAnswers = { PathText(exported) };
    ASSERT_EQ(AskExportEntriesToFolder(*program, FolderFormat::Gpf, AllPositions(*program)).written.size(), 4u);
    program.prompter.folderAnswers = { PathText(backup) };
    ASSERT_EQ(AskBuckUpPIT(*program).written.size(), 2u);
    program.prompter.prompts.clear();
    // The rebuild reads the folder that the export has just filled and writes to a third one, so
    // the backup stays untouched for the comparison.
    program.prompter.folderAnswers = { PathText(exported), PathText(rebuilt) };
    ASSERT_EQ(AskRebuildPIT(*program).written.size(), 2u);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Done successfully" });
    for (const char* name : { "0x0100000.bin", "0x0200000.bin" })
        EXPECT_EQ(test::ReadFile(rebuilt / name), test::ReadFile(backup / name)) << name;
    // With its padding the last picture would bring the area to 448 bytes, past the old end at
    // 434. The rebuilt area has to stop at 434 and still count as fitting.
    EXPECT_EQ(test::ReadFile(rebuilt / "0x0200000.bin").size(), 3u * 128 + 50);
}

TEST_F(RebuildTest, UnknownSourceFileStopsBeforeWriting)
{
    program.loadEnglish();
    // The file is longer than a header, so it is refused for its unknown magic and not for its
    // length.
    test::WriteFile(source / "0001.gpf2", Bytes(48, 'x'));
    program.prompter.prompts.clear();
    const CommandResult rebuilt = Rebuild();
    EXPECT_EQ(rebuilt.outcome, Outcome::Stopped);
    EXPECT_TRUE(rebuilt.written.empty());
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "Unknown file format" + std::string(1, CR) + PathText(source / "0001.gpf2") });
    // Row 0 has no source and is acceptable, yet the bad file at row 1 leaves no table behind, so
    // the sources are checked before the output is created.
    EXPECT_TRUE(FileMissing(destination / "0x0100000.bin"));
}

} // namespace
} // namespace pictavo
