/*
 * Runs the export commands against a small fullflash and compares the written files byte for byte
 * or pixel for pixel. The fixture builds and opens the flash, and the tests queue answers for the
 * dialogs, run a command, then check the outcome, the order of the prompts and the files. Saves of
 * list entries copy stored GPF data or draw the entry, while picture commands encode whatever is
 * in the picture buffer. Expected bytes come from the same encoders the program uses, so these
 * tests cover choices, names and refusals rather than the encoding itself.
 */
#include "app/exportcommands.h"

// Qt
#include <QImage>

// GoogleTest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "interchange/bmpwriter.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;
using test::Prompt;

// Three entries of different kinds; their stored data is made by the encoder
// from known pictures.
struct FlashPicture {
    int width;
    int height;
    std::uint8_t type;
    std::uint32_t offset;
};
// The position in this array is also the row in the opened flash, and expectedCopy relies on that.
// The offsets lie 0x100 apart, far more than these small pictures need: the first takes 4 x 3 x 2
// = 24 bytes.
const FlashPicture kPictures[] = {
    { 4, 3, 0x08, 0x200000 },
    { 2, 2, 0x8A, 0x200100 },
    { 3, 5, 0x05, 0x200200 },
};

// Makes the same bytes on each call, so a test can compute again what was put into the flash. The
// colours follow the position, which exposes swapped rows or columns; on tall pictures the casts
// wrap the values modulo 256.
Bytes StoredData(const FlashPicture& p)
{
    PictureBuffer buffer;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            buffer.at(x, y) = Pixel { static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(50 * y),
                static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(60 * x + y) };
    return EncodePicture(buffer, p.width, p.height, p.type, true);
}

class ExportCommandsTest : public ::testing::Test {
protected:
    test::TestProgram program;

    // Done in SetUp rather than in a constructor because ASSERT_EQ needs a function returning
    // void. If the flash does not give three rows, the test body is not run.
    void SetUp() override
    {
        program.loadEnglish();
        FullflashBuilder builder(FlashKind::SGold);
        for (const FlashPicture& p : kPictures)
            builder.entry({ p.width, p.height, p.type, 0, p.offset }).bytesAt(p.offset, StoredData(p));
        EXPECT_EQ(
            OpenFullflash(*program, builder.write(program.work() / "flash.bin").string()).outcome, Outcome::Completed);
        ASSERT_EQ(program->rows.size(), 3u);
        program.prompter.prompts.clear();
    }

    // Sets the row and draws it, since changing selectedRow alone leaves the old picture in the
    // buffer. It insists on success, so it does not suit rows that cannot be shown. A failed
    // ASSERT here leaves this helper, not the calling test.
    void select(int row)
    {
        program->selectedRow = row;
        ASSERT_EQ(ShowSelectedPicture(*program), ShowOutcome::Shown);
    }

    std::string work(const std::string& name) const { return (program.work() / name).string(); }

    // What a BMP of entry row holds.
    Bytes expectedBmp(int row)
    {
        // This moves the selection and refills the picture buffer. Call it after the command under
        // test, not between preparing the program and running it.
        select(row);
        return BmpFileBytes(program->picture, program->picture.alpha, {});
    }

    // Builds a copied GPF by hand: a header with the size, type code and row number, then the
    // stored data untouched, then padding to a multiple of 16. It reads kPictures, so it holds for
    // the flash opened in SetUp and not for one a test opens itself.
    Bytes expectedCopy(int row, bool gpf2)
    {
        const FlashPicture& p = kPictures[row];
        const Bytes data = StoredData(p);
        const GpfHeader header { static_cast<std::int16_t>(p.width), static_cast<std::int16_t>(p.height), p.type,
            static_cast<std::int16_t>(row), gpf2 };
        return GpfHeaderBytes(header) + data + PaddingTo16(static_cast<std::int64_t>(data.size()));
    }

    // Puts a made-up picture into the buffer, independent of the opened flash. Alpha values are
    // set even when alpha is false, so a save without alpha has something to leave out.
    void setPicture(int width, int height, bool alpha)
    {
        PictureBuffer& picture = program->picture;
        picture.width = static_cast<std::int16_t>(width);
        picture.height = static_cast<std::int16_t>(height);
        picture.alpha = alpha;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.at(x, y) = Pixel { static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 3),
                    static_cast<std::uint8_t>(200 - x), static_cast<std::uint8_t>(x * 11 + y) };
        // One pixel holds the transparency marker, so the saves also meet the special colour and
        // not just ordinary ones.
        picture.at(0, 0) = kTransparencyMarker;
        // Comes after the pixels are in place, as the picture commands work on a picture the
        // program regards as shown.
        program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    }

    // Lets a test compare the whole sequence of prompts, so an extra, missing or reordered
    // question fails.
    std::vector<Prompt::Kind> kinds() const
    {
        std::vector<Prompt::Kind> found;
        for (const Prompt& p : program.prompter.prompts)
            found.push_back(p.kind);
        return found;
    }

    // Looks for both intermediate files of the PNG export, the input and the output of the
    // conversion.
    [[nodiscard]] bool tempFilesLeft() const
    {
        return std::filesystem::exists(program.tmp() / "PNGtemp.bmp")
            || std::filesystem::exists(program.tmp() / "PNGtemp.png");
    }
};

using Kind = Prompt::Kind;

TEST_F(ExportCommandsTest, CopyExportOfTheSelectedEntryWritesHeaderDataAndPadding)
{
    struct Case {
        bool gpf2Answer;
        std::string answer;
        std::string written;
        std::string defaultName;
    };
    // The third case answers no to GPF2 but types a name without an extension. The file becomes
    // three.gpf2 with a GPF2 header: the final name decides the form, not the answer.
    const Case cases[] = {
        { false, "one.gpf", "one.gpf", "0000.gpf" },
        { true, "two.gpf2", "two.gpf2", "0000.gpf2" },
        { false, "three", "three.gpf2", "0000.gpf" },
    };
    for (const Case& c : cases) {
        select(0);
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { c.gpf2Answer };
        // A blank and a carriage return follow the typed name and must be trimmed, or the file
        // would not be found under its plain name.
        program.prompter.fileAnswers = { work(c.answer) + " \r" };
        EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Completed);
        // The header form is taken from the ending of the written name, so a mismatch between name
        // and content fails.
        EXPECT_EQ(test::ReadFile(work(c.written)), expectedCopy(0, c.written.ends_with(".gpf2"))) << c.answer;
        EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile, Kind::Message }));
        const std::vector<Prompt>& prompts = program.prompter.prompts;
        EXPECT_EQ(prompts[0].question, Question::SaveAsGPF2);
        EXPECT_EQ(prompts[0].text, "Save as GPF2?");
        const FileDialogRequest& request = prompts[1].request;
        // The proposed name follows the answer to the GPF2 question, whereas the default extension
        // stays gpf for both.
        EXPECT_EQ(request.defaultName, c.defaultName);
        EXPECT_EQ(request.defaultExtension, "gpf");
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters[0].text, "Graphic Patch Files (*.gpf;*.gpf2)");
        EXPECT_EQ(request.filters[0].pattern, "*.gpf;*.gpf2");
        EXPECT_EQ(request.title, program->saveDialogTitle());
        EXPECT_EQ(prompts[2].text, "Done successfully");
        EXPECT_EQ(prompts[2].tone, MessageTone::Success);
    }
}

TEST_F(ExportCommandsTest, CopiedDataDecodesToTheSamePictureAsTheEntry)
{
    select(1);
    // A copy, because loading the file below overwrites the program's buffer.
    const PictureBuffer shown = program->picture;
    program.prompter.questionAnswers = { true };
    program.prompter.fileAnswers = { work("copy.gpf2") };
    EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Completed);
    const Bytes file = test::ReadFile(work("copy.gpf2"));
    EXPECT_EQ(file, expectedCopy(1, true));
    EXPECT_EQ(file.size() % 16, 0u);
    // Cleared so that equal pixels can only come from the exported file and not from the entry
    // drawn earlier.
    program->picture = PictureBuffer {};
    ASSERT_EQ(LoadGPFfile(*program, work("copy.gpf2")), ShowOutcome::Shown);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(program->picture.at(x, y), shown.at(x, y));
}

TEST_F(ExportCommandsTest, CopyExportTakesDataBelowTheFirst64KiBFromItsOffset)
{
    // 0xC000 is 49152, below 65536. An offset this small must be used as it stands, like the
    // larger ones elsewhere.
    const FlashPicture low { 4, 3, 0x08, 0xC000 };
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ low.width, low.height, low.type, 0, low.offset }).bytesAt(low.offset, StoredData(low));
    EXPECT_EQ(OpenFullflash(*program, builder.write(program.work() / "low.bin").string()).outcome, Outcome::Completed);
    select(0);
    program.prompter.questionAnswers = { false };
    program.prompter.fileAnswers = { work("low.gpf") };
    EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Completed);
    const Bytes data = StoredData(low);
    const GpfHeader header { 4, 3, 0x08, 0, false };
    EXPECT_EQ(test::ReadFile(work("low.gpf")),
        GpfHeaderBytes(header) + data + PaddingTo16(static_cast<std::int64_t>(data.size())));
}

// A replaced entry shows its replacement: the copy takes the replacement's
// data and type code, which belong to the size the header states.
TEST_F(ExportCommandsTest, CopyExportOfAReplacedEntryCopiesTheShownReplacement)
{
    // The replacement differs from the entry in size and type: 6 x 5 with type 0x85 against 3 x 5
    // with type 0x05. Mixing the data of one with the header of the other would therefore show.
    setPicture(6, 5, false);
    program->picture.number = 2;
    ASSERT_TRUE(WriteGPFfile(*program, (program.tmp() / "0002.gpf2").string(), 0x85));
    // Encoded before the row is selected, since drawing the replacement refills the buffer this
    // reads from.
    const Bytes data = EncodePicture(program->picture, 6, 5, 0x85, false);
    // The file in the temporary folder takes effect once row 2 is marked as replaced. The mark has
    // to precede select, or the entry from the flash would be drawn.
    program->replacements.mark(2);
    select(2);
    for (const bool gpf2 : { false, true }) {
        program.prompter.questionAnswers = { gpf2 };
        const std::string name = gpf2 ? "replaced.gpf2" : "replaced.gpf";
        program.prompter.fileAnswers = { work(name) };
        EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Completed);
        const GpfHeader header { 6, 5, 0x85, 2, gpf2 };
        EXPECT_EQ(test::ReadFile(work(name)),
            GpfHeaderBytes(header) + data + PaddingTo16(static_cast<std::int64_t>(data.size())));
    }
}

TEST_F(ExportCommandsTest, ListSavesProposeTheNumberedFileName)
{
    // Hexadecimal names have three digits, so row 2 is proposed as 002 instead of 0002.
    program->settings.hexNames = true;
    select(2);
    program.prompter.fileAnswers = { work("list") };
    EXPECT_EQ(SaveSelectedAsBMP(*program).outcome, Outcome::Completed);
    // Two prompts, the dialog and the success message: a save from the list asks nothing about
    // channels and takes the alpha setting from the entry.
    ASSERT_EQ(program.prompter.prompts.size(), 2u);
    EXPECT_EQ(program.prompter.prompts[0].request.defaultName, "002");
    EXPECT_EQ(program.prompter.prompts[0].request.filters[0].text, "Bitmap File (*.bmp)");
    EXPECT_EQ(test::ReadFile(work("list.bmp")), expectedBmp(2));
}

TEST_F(ExportCommandsTest, ListPngSavesHoldTheShownEntrysPixels)
{
    // First saves a single entry, then exports two into a folder, and compares all three files in
    // one loop. Row 1 occurs twice because both ways must give the same pixels.
    select(1);
    program.prompter.prompts.clear();
    program.prompter.fileAnswers = { work("entry") };
    EXPECT_EQ(SaveSelectedAsPNG(*program).outcome, Outcome::Completed);
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::SaveFile, Kind::Message }));
    EXPECT_EQ(program.prompter.prompts[0].request.defaultName, "0001");

    program.prompter.prompts.clear();
    program.prompter.folderAnswers = { program.work().string() };
    const CommandResult exported = AskExportEntriesToFolder(*program, FolderFormat::Png, { 1, 2 });
    EXPECT_EQ(exported.outcome, Outcome::Completed);
    EXPECT_EQ(exported.written, (std::vector<std::filesystem::path> { work("0001.png"), work("0002.png") }));
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
    for (const auto& [row, name] :
        { std::pair { 1, "entry.png" }, std::pair { 1, "0001.png" }, std::pair { 2, "0002.png" } }) {
        // Draws the row again, because the exports before have moved on to other entries.
        select(row);
        const PictureBuffer& shown = program->picture;
        const QImage image(QString::fromStdString(work(name)));
        ASSERT_EQ(image.size(), QSize(shown.width, shown.height)) << name;
        EXPECT_EQ(image.hasAlphaChannel(), shown.alpha) << name;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const Pixel& p = shown.at(x, y);
                // qRgb yields full opacity, and QImage reports the same for a picture without an
                // alpha channel, so the two branches can be compared directly.
                EXPECT_EQ(image.pixel(x, y), shown.alpha ? qRgba(p.r, p.g, p.b, p.a) : qRgb(p.r, p.g, p.b))
                    << name << " " << x << "," << y;
            }
    }
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(ExportCommandsTest, FolderBmpExportEndsAtADeclinedOverwrite)
{
    test::WriteFile(program.work() / "0002.bmp", "keep");
    program.prompter.folderAnswers = { program.work().string() };
    // Declining the overwrite of the third file cancels the whole export. The two files already
    // written stay and are reported, and no success message follows.
    program.prompter.questionAnswers = { false };
    const CommandResult exported = SaveAllAsBMPs(*program);
    EXPECT_EQ(exported.outcome, Outcome::Cancelled);
    EXPECT_EQ(exported.written, (std::vector<std::filesystem::path> { work("0000.bmp"), work("0001.bmp") }));
    EXPECT_EQ(test::ReadFile(work("0002.bmp")), "keep");
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Folder, Kind::Question }));
    EXPECT_EQ(program.prompter.prompts[0].title, program->folderDialogTitle());
    EXPECT_EQ(program.prompter.prompts[0].flags, 1);
    EXPECT_EQ(program.prompter.prompts[1].text, work("0002.bmp") + "\rReplace it?");
    EXPECT_EQ(program.prompter.prompts[1].title, "File already exists!");
    // Compared last, because expectedBmp changes the selection and redraws the buffer.
    EXPECT_EQ(test::ReadFile(work("0000.bmp")), expectedBmp(0));
    EXPECT_EQ(test::ReadFile(work("0001.bmp")), expectedBmp(1));
}

TEST_F(ExportCommandsTest, FolderBmpExportOverwritesAfterOkAndSucceeds)
{
    test::WriteFile(program.work() / "0002.bmp", "old");
    program.prompter.folderAnswers = { program.work().string() };
    program.prompter.questionAnswers = { true };
    EXPECT_EQ(SaveAllAsBMPs(*program).outcome, Outcome::Completed);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(test::ReadFile(work("000" + std::to_string(row) + ".bmp")), expectedBmp(row));
    // The progress has to reach 100 even though a question interrupted the export.
    EXPECT_EQ(program.progress.values.back(), 100);
}

TEST_F(ExportCommandsTest, FolderGpfExportSkipsADeclinedOverwriteAndSucceeds)
{
    test::WriteFile(program.work() / "0002.gpf2", "keep");
    test::WriteFile(program.work() / "0001.gpf2", "old");
    program.prompter.folderAnswers = { program.work().string() };
    // The answers are, in order: GPF2 yes, replace 0001.gpf2 yes, replace 0002.gpf2 no. Unlike the
    // BMP export, a no here leaves out that one file and the export still completes.
    program.prompter.questionAnswers = { true, true, false };
    const CommandResult exported = SaveAllAsGPFs(*program);
    EXPECT_EQ(exported.outcome, Outcome::Completed);
    EXPECT_EQ(exported.written, (std::vector<std::filesystem::path> { work("0000.gpf2"), work("0001.gpf2") }));
    EXPECT_EQ(exported.skippedFiles, std::vector<std::filesystem::path> { work("0002.gpf2") });
    EXPECT_EQ(
        kinds(), (std::vector<Kind> { Kind::Folder, Kind::Question, Kind::Question, Kind::Question, Kind::Message }));
    EXPECT_EQ(program.prompter.prompts[1].question, Question::SaveAsGPF2);
    EXPECT_EQ(test::ReadFile(work("0000.gpf2")), expectedCopy(0, true));
    EXPECT_EQ(test::ReadFile(work("0001.gpf2")), expectedCopy(1, true));
    EXPECT_EQ(test::ReadFile(work("0002.gpf2")), "keep");
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
}

TEST_F(ExportCommandsTest, FolderExportsEndSilentlyWithoutAFolder)
{
    // No folder answer is queued, so the folder dialog is cancelled. The GPF2 question comes after
    // the folder, which is why neither export gets as far as asking it.
    EXPECT_EQ(SaveAllAsBMPs(*program).outcome, Outcome::Cancelled);
    EXPECT_EQ(SaveAllAsGPFs(*program).outcome, Outcome::Cancelled);
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Folder, Kind::Folder }));
}

TEST_F(ExportCommandsTest, FolderExportSkipsAnEntryThatCannotBeShown)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 4, 3, 0x08, 0, 0x200000 }).bytesAt(0x200000, StoredData(kPictures[0]));
    // The second entry has a type code the program cannot draw, though it points at valid data. It
    // is reported in skippedRows and does not stop the export.
    builder.entry({ 4, 3, 0x03, 0, 0x200000 });
    EXPECT_EQ(OpenFullflash(*program, builder.write(program.work() / "odd.bin").string()).outcome, Outcome::Completed);
    program.prompter.prompts.clear();
    program.prompter.folderAnswers = { program.work().string() };
    const CommandResult exported = AskExportEntriesToFolder(*program, FolderFormat::Bmp, { 0, 1 });
    EXPECT_EQ(exported.outcome, Outcome::Completed);
    EXPECT_EQ(exported.written, std::vector<std::filesystem::path> { work("0000.bmp") });
    EXPECT_EQ(exported.skippedRows, std::vector<int> { 1 });
    EXPECT_TRUE(std::filesystem::exists(work("0000.bmp")));
    EXPECT_FALSE(std::filesystem::exists(work("0001.bmp")));
}

// Rows of an unknown kind and rows without pixels are left out of every
// folder export, without a message each, and named once at the end.
TEST_F(ExportCommandsTest, FolderExportsGoOnPastRowsTheyCannotShowAndNameThemOnce)
{
    // Builds seven rows. Rows 1 and 2 have types that cannot be drawn, row 4 has no size at all
    // and row 5 no width, which leaves 0, 3 and 6. The last good row proves that the export goes
    // on to the end.
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 4, 3, 0x08, 0, 0x200000 }).bytesAt(0x200000, StoredData(kPictures[0]));
    builder.entry({ 4, 3, 0x03, 0, 0x200000 }).entry({ 4, 3, 0x00, 0, 0x200000 });
    builder.entry({ 4, 3, 0x08, 0, 0x200000 }).entry({ 0, 0, 0x08, 0, 0x200000 });
    builder.entry({ 0, 3, 0x88, 0, 0x200000 }).entry({ 4, 3, 0x08, 0, 0x200000 });
    const std::string flash = builder.write(program.work() / "odd.bin").string();
    struct Case {
        FolderFormat format;
        const char* extension;
    };
    for (const Case& c : { Case { FolderFormat::Bmp, ".bmp" }, Case { FolderFormat::Png, ".png" },
             Case { FolderFormat::Gpf, ".gpf2" } }) {
        EXPECT_EQ(OpenFullflash(*program, flash).outcome, Outcome::Completed);
        ASSERT_EQ(program->rows.size(), 7u);
        // Each format gets its own folder, so no overwrite question arises and the listing below
        // finds the files of one export alone.
        const std::filesystem::path folder = program.work() / (std::string("out") + c.extension);
        std::filesystem::create_directories(folder);
        program.prompter.prompts.clear();
        program.prompter.folderAnswers = { folder.string() };
        // Meant for the GPF2 question of the GPF export; the other two formats do not ask one.
        program.prompter.questionAnswers = { true };
        const CommandResult exported = AskExportEntriesToFolder(*program, c.format, AllPositions(*program));
        EXPECT_EQ(exported.outcome, Outcome::Completed) << c.extension;
        EXPECT_EQ(exported.skippedRows, (std::vector<int> { 1, 2, 4, 5 })) << c.extension;
        std::vector<std::filesystem::path> expected;
        for (const char* name : { "0000", "0003", "0006" })
            expected.push_back(folder / (name + std::string(c.extension)));
        EXPECT_EQ(exported.written, expected) << c.extension;
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path());
        // A directory iterator gives no particular order, so the names are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << c.extension;
        // Neighbouring rows are joined into ranges: 1, 2, 4 and 5 become "1-2, 4-5". The list
        // comes in one message ahead of the success message.
        EXPECT_EQ(program.prompter.messageTexts(),
            (std::vector<std::string> {
                "Rows left out (they cannot be shown, or do not fit this form):\r1-2, 4-5", "Done successfully" }))
            << c.extension;
    }
}

// The buffer still holds the previous entry's picture; saving it would write
// that picture, or the previous entry's data size, under this entry's name.
TEST_F(ExportCommandsTest, ListSavesOfAnEntryThatCannotBeShownWriteNothing)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 4, 3, 0x08, 0, 0x200000 }).bytesAt(0x200000, StoredData(kPictures[0]));
    builder.entry({ 250, 10, 0x88, 0, 0x200000 });
    builder.entry({ 4, 3, 0x03, 0, 0x200000 });
    EXPECT_EQ(OpenFullflash(*program, builder.write(program.work() / "odd.bin").string()).outcome, Outcome::Completed);
    const std::vector<CommandResult (*)(Program&)> saves = { SaveSelectedAsBMP, SaveSelectedAsPNG, SaveSelectedAsGPF };
    for (const int row : { 1, 2 })
        for (const auto save : saves) {
            // Fills the buffer with a good picture first, which is what a wrongly working save
            // would then write.
            select(0);
            // Sets the row directly, because select() would fail on a row that cannot be shown.
            program->selectedRow = row;
            (void)ShowSelectedPicture(*program);
            program.prompter.prompts.clear();
            program.prompter.questionAnswers = { false };
            program.prompter.fileAnswers = { work("odd") };
            EXPECT_EQ(save(*program).outcome, Outcome::Stopped) << row;
            // The refusal has to come before the save dialog, so the user is not asked to name a
            // file that will not be written.
            for (const Prompt& prompt : program.prompter.prompts)
                EXPECT_NE(prompt.kind, Kind::SaveFile) << row;
            for (const char* name : { "odd.bmp", "odd.png", "odd.gpf" })
                EXPECT_FALSE(std::filesystem::exists(work(name))) << row << " " << name;
        }
}

TEST_F(ExportCommandsTest, PictureSaveAsBmpAsksAboutAllChannelsFirst)
{
    for (bool all : { true, false }) {
        // The picture itself has no alpha, so the alpha data in the file depends on the answer
        // alone.
        setPicture(5, 4, false);
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { all };
        program.prompter.fileAnswers = { work("pic") };
        EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsBMP).outcome, Outcome::Completed);
        EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile, Kind::Message }));
        EXPECT_EQ(program.prompter.prompts[0].question, Question::SaveAllChannels);
        EXPECT_EQ(program.prompter.prompts[0].text, "Save all channels (with alpha)?");
        EXPECT_EQ(program.prompter.prompts[1].request.defaultName, "");
        // The expected bytes take the answer where expectedBmp takes the picture's own alpha
        // setting.
        EXPECT_EQ(test::ReadFile(work("pic.bmp")), BmpFileBytes(program->picture, all, {}));
        EXPECT_EQ(program->batch.lastCommand, PictureCommand::SaveAsBMP);
        // Removed so that the second round does not run into an overwrite question and change the
        // order of prompts.
        std::filesystem::remove(work("pic.bmp"));
    }
}

TEST_F(ExportCommandsTest, ChannelsDialogSaveWritesOnlyTheChosenChannels)
{
    setPicture(3, 3, true);
    // Set directly in place of the dialog. SaveAsBMP must pass these flags on to the writer,
    // whereas the other BMP tests write with empty flags.
    program->settings.channels = ChannelFlags { false, true, false, true };
    program.prompter.fileAnswers = { work("channels.bmp") };
    EXPECT_EQ(SaveAsBMP(*program, "channels", true).outcome, Outcome::Completed);
    EXPECT_EQ(program.prompter.prompts[0].request.defaultName, "channels");
    EXPECT_EQ(test::ReadFile(work("channels.bmp")), BmpFileBytes(program->picture, true, program->settings.channels));
}

TEST_F(ExportCommandsTest, CancelledDialogsAndDeclinedOverwritesWriteNothing)
{
    setPicture(2, 2, false);
    // Cancelled by the missing file answer: the channel question appears, then the dialog, and
    // nothing after it.
    EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsBMP).outcome, Outcome::Cancelled);
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile }));

    test::WriteFile(program.work() / "taken.bmp", "keep");
    program.prompter.prompts.clear();
    // The first answer goes to the channel question, the second declines the overwrite.
    program.prompter.questionAnswers = { true, false };
    program.prompter.fileAnswers = { work("taken.bmp") };
    EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsBMP).outcome, Outcome::Cancelled);
    EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile, Kind::Question }));
    EXPECT_EQ(program.prompter.prompts[2].question, Question::Overwrite);
    EXPECT_EQ(test::ReadFile(work("taken.bmp")), "keep");
}

TEST_F(ExportCommandsTest, PngExportWritesRgbaOrRgbPixelsAndLeavesNoTemporaryFile)
{
    for (bool all : { true, false }) {
        // Alpha is set on the picture this time, so the round answered with no proves that the
        // alpha channel is really left out.
        setPicture(6, 5, true);
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { all };
        program.prompter.fileAnswers = { work("pic") };
        EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsPNG).outcome, Outcome::Completed);
        EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile, Kind::Message }));
        EXPECT_EQ(program.prompter.prompts[1].request.filters[0].text, "Portable Network Graphic files (*.png)");
        EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
        const QImage image(QString::fromStdString(work("pic.png")));
        ASSERT_EQ(image.width(), 6);
        ASSERT_EQ(image.height(), 5);
        EXPECT_EQ(image.hasAlphaChannel(), all);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const Pixel& p = program->picture.at(x, y);
                EXPECT_EQ(image.pixel(x, y), all ? qRgba(p.r, p.g, p.b, p.a) : qRgb(p.r, p.g, p.b)) << x << "," << y;
            }
        // The PNG is made by way of temporary files, and neither may outlive the command.
        EXPECT_FALSE(tempFilesLeft());
        std::filesystem::remove(work("pic.png"));
    }
}

TEST_F(ExportCommandsTest, PngExportNeedsTheOutsideConverterWhenOneIsNamed)
{
    setPicture(2, 2, false);
    // Names a converter that does not exist. The command must find this out before it asks
    // anything, so the message is the single prompt.
    program->settings.nConvert = work("nconvert");
    EXPECT_EQ(SaveAsPNG(*program, {}, false).outcome, Outcome::Stopped);
    ASSERT_EQ(kinds(), (std::vector<Kind> { Kind::Message }));
    EXPECT_EQ(program.prompter.prompts[0].text, "File not found!");
    EXPECT_EQ(program.prompter.prompts[0].title, "nConvert");
    EXPECT_EQ(program.prompter.prompts[0].tone, MessageTone::Stop);
}

TEST_F(ExportCommandsTest, PngExportReportsAConverterThatLeavesNoOutput)
{
    setPicture(2, 2, false);
    const std::filesystem::path converter = program.work() / "idle";
    // A script that reports success but writes nothing. The export therefore cannot go by the exit
    // code and has to check that the output is there.
    test::WriteFile(converter, "#!/bin/sh\nexit 0\n");
    // Without the right to execute, the script could not be started and a different failure would
    // be tested.
    std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
    program->settings.nConvert = converter.string();
    test::WriteFile(program.work() / "old.png", "keep");
    program.prompter.questionAnswers = { true };
    program.prompter.fileAnswers = { work("old.png") };
    EXPECT_EQ(SaveAsPNG(*program, {}, false).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Can't write\r" + work("old.png") }));
    // The user agreed to replace old.png, yet its content must survive when the conversion gives
    // no result.
    EXPECT_EQ(test::ReadFile(work("old.png")), "keep");
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(ExportCommandsTest, EncodedGpfExportAsksCompressionAndRefusesCompressedOneBit)
{
    struct Case {
        bool cmpGPF;
        std::vector<bool> answers; // GPF2?, compress?
        std::vector<Kind> prompts;
        std::string message;
        bool written;
    };
    // One-bit pictures cannot be compressed. The first case declines compression and is written,
    // the second accepts it and is refused. In the third the setting compresses without asking, so
    // the question is missing and the refusal follows the dialog directly.
    const Case cases[] = {
        { false, { false, false }, { Kind::Question, Kind::SaveFile, Kind::Question, Kind::Message },
            "Done successfully", true },
        { false, { false, true }, { Kind::Question, Kind::SaveFile, Kind::Question, Kind::Message },
            "1bit GPF can't be saved in this form", false },
        { true, { false }, { Kind::Question, Kind::SaveFile, Kind::Message }, "1bit GPF can't be saved in this form",
            false },
    };
    for (const Case& c : cases) {
        setPicture(9, 4, false);
        program->settings.cmpGPF = c.cmpGPF;
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { c.answers.begin(), c.answers.end() };
        program.prompter.fileAnswers = { work("mono.gpf") };
        EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsGPF1bit).outcome,
            c.written ? Outcome::Completed : Outcome::Stopped);
        EXPECT_EQ(kinds(), c.prompts);
        EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { c.message }));
        // The compression question is the third prompt, and it exists only when the setting has
        // not already decided the matter.
        if (!c.cmpGPF) {
            EXPECT_EQ(program.prompter.prompts[2].question, Question::Compress);
            EXPECT_EQ(program.prompter.prompts[2].text, "Compress GPF?");
        }
        EXPECT_EQ(std::filesystem::exists(work("mono.gpf")), c.written);
        if (c.written) {
            EXPECT_EQ(test::ReadFile(work("mono.gpf")), GpfFileBytes(program->picture, 0x01, false));
        }
        // The command is remembered even when it was refused.
        EXPECT_EQ(program->batch.lastCommand, PictureCommand::SaveAsGPF1bit);
        // Does nothing if the file was not written, so the refused cases need no check of their
        // own.
        std::filesystem::remove(work("mono.gpf"));
    }
}

TEST_F(ExportCommandsTest, ARefusalAfterTheOverwriteQuestionKeepsTheOldFile)
{
    setPicture(9, 4, false);
    test::WriteFile(program.work() / "mono.gpf", "keep");
    // GPF2 no, overwrite yes, compress yes. The refusal comes after the user agreed to the
    // overwrite, so the old file must not be opened for writing before the form has been checked.
    program.prompter.questionAnswers = { false, true, true };
    program.prompter.fileAnswers = { work("mono.gpf") };
    EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsGPF1bit).outcome, Outcome::Stopped);
    EXPECT_EQ(
        kinds(), (std::vector<Kind> { Kind::Question, Kind::SaveFile, Kind::Question, Kind::Question, Kind::Message }));
    EXPECT_EQ(program.prompter.prompts[2].question, Question::Overwrite);
    EXPECT_EQ(test::ReadFile(work("mono.gpf")), "keep");
}

TEST_F(ExportCommandsTest, EncodedGpfExportWritesEveryDepthByteExact)
{
    struct Case {
        PictureCommand command;
        bool compress;
        int typeCode;
    };
    // In these pairs compression adds 0x80 to the type code: 0x05 becomes 0x85, 0x08 becomes 0x88
    // and 0x0A becomes 0x8A.
    const Case cases[] = {
        { PictureCommand::SaveAsGPF8bit, true, 0x85 },
        { PictureCommand::SaveAsGPF8bit, false, 0x05 },
        { PictureCommand::SaveAsGPF16bit, true, 0x88 },
        { PictureCommand::SaveAsGPF16bit, false, 0x08 },
        { PictureCommand::SaveAsGPF24bit, true, 0x8A },
        { PictureCommand::SaveAsGPF24bit, false, 0x0A },
    };
    for (const Case& c : cases) {
        setPicture(7, 6, true);
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { true, c.compress };
        program.prompter.fileAnswers = { work("pic.gpf2") };
        EXPECT_EQ(RunPictureCommand(*program, c.command).outcome, Outcome::Completed);
        EXPECT_EQ(test::ReadFile(work("pic.gpf2")), GpfFileBytes(program->picture, c.typeCode, true)) << c.typeCode;
        // Outside a batch there is no source name to propose, so the dialog starts with the bare
        // extension.
        EXPECT_EQ(program.prompter.prompts[1].request.defaultName, ".gpf2");
        std::filesystem::remove(work("pic.gpf2"));
    }
}

TEST_F(ExportCommandsTest, APictureOf300RowsFitsAGpf2ButNotAGpf)
{
    // With 300 rows the height passes 255, the largest value one byte can hold.
    setPicture(10, 300, false);
    program.prompter.questionAnswers = { false };
    program.prompter.fileAnswers = { work("tall.gpf") };
    EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsGPF16bit).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "can't be saved in this form!" }));
    EXPECT_FALSE(std::filesystem::exists(work("tall.gpf")));

    program.prompter.prompts.clear();
    // GPF2 is declined again, but the name has no extension and becomes tall.gpf2, a form the
    // picture fits. The yes that follows is for compression, hence type 0x88.
    program.prompter.questionAnswers = { false, true };
    program.prompter.fileAnswers = { work("tall") };
    EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsGPF16bit).outcome, Outcome::Completed);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
    EXPECT_EQ(test::ReadFile(work("tall.gpf2")), GpfFileBytes(program->picture, 0x88, true));
}

// A GPF stores one byte per size: a copy of a taller entry would claim 255
// rows for data of more.
TEST_F(ExportCommandsTest, CopyExportsOfEntriesOf256RowsOrMoreFitAGpf2Only)
{
    // The first entry needs 10 x 300 x 2 = 6000 bytes, so the second at 0x210000 lies well clear
    // of it. The small entry fits both forms and shows that the limit concerns the tall one alone.
    const FlashPicture tall { 10, 300, 0x08, 0x200000 };
    const FlashPicture small { 4, 3, 0x08, 0x210000 };
    FullflashBuilder builder(FlashKind::E71);
    for (const FlashPicture& p : { tall, small })
        builder.entry({ p.width, p.height, p.type, 0, p.offset }).bytesAt(p.offset, StoredData(p));
    EXPECT_EQ(OpenFullflash(*program, builder.write(program.work() / "e71.bin").string()).outcome, Outcome::Completed);
    ASSERT_EQ(program->rows.size(), 2u);

    select(0);
    program.prompter.prompts.clear();
    program.prompter.questionAnswers = { false };
    program.prompter.fileAnswers = { work("tall.gpf") };
    EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "can't be saved in this form!" }));
    EXPECT_FALSE(std::filesystem::exists(work("tall.gpf")));

    program.prompter.prompts.clear();
    program.prompter.questionAnswers = { true };
    program.prompter.fileAnswers = { work("tall.gpf2") };
    EXPECT_EQ(SaveSelectedAsGPF(*program).outcome, Outcome::Completed);
    EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Done successfully" }));
    // 6000 is a multiple of 16 already, so the data needs no padding after it.
    EXPECT_EQ(test::ReadFile(work("tall.gpf2")).size(), 32u + 6000u);

    program.prompter.prompts.clear();
    // In the folder export a row too tall for a GPF is left out and named in the message, where
    // the single save above stops. The other row is still written.
    program.prompter.questionAnswers = { false };
    program.prompter.folderAnswers = { program.work().string() };
    const CommandResult exported = AskExportEntriesToFolder(*program, FolderFormat::Gpf, { 0, 1 });
    EXPECT_EQ(exported.outcome, Outcome::Completed);
    EXPECT_EQ(exported.written, std::vector<std::filesystem::path> { work("0001.gpf") });
    EXPECT_EQ(exported.skippedRows, std::vector<int> { 0 });
    EXPECT_FALSE(std::filesystem::exists(work("0000.gpf")));
    EXPECT_TRUE(std::filesystem::exists(work("0001.gpf")));
    EXPECT_EQ(program.prompter.messageTexts(),
        (std::vector<std::string> {
            "Rows left out (they cannot be shown, or do not fit this form):\r0", "Done successfully" }));
}

TEST_F(ExportCommandsTest, DefaultGpf2NamesAndDialog)
{
    struct Case {
        std::string answer;
        std::string written;
    };
    // The names follow one pattern: a name that does not end in 2 gets one, then .gpf2 is added if
    // it is still missing. "a.gpf" is done after the first step, "b" becomes "b2" and then
    // "b2.gpf2", and "d2" needs just the extension.
    const Case cases[] = { { "a.gpf", "a.gpf2" }, { "b", "b2.gpf2" }, { "c.gpf2", "c.gpf2" }, { "d2", "d2.gpf2" } };
    // These two settings answer the GPF2 and compression questions in advance, so just the dialog
    // and the final message are left.
    program->settings.defGPF2 = true;
    program->settings.cmpGPF = true;
    for (const Case& c : cases) {
        setPicture(3, 3, false);
        program.prompter.prompts.clear();
        program.prompter.fileAnswers = { work(c.answer) };
        EXPECT_EQ(RunPictureCommand(*program, PictureCommand::SaveAsGPF8bit).outcome, Outcome::Completed);
        EXPECT_EQ(kinds(), (std::vector<Kind> { Kind::SaveFile, Kind::Message })) << c.answer;
        EXPECT_EQ(program.prompter.prompts[0].request.defaultExtension, "gpf2");
        EXPECT_EQ(program.prompter.prompts[0].request.defaultName, ".gpf2");
        EXPECT_EQ(test::ReadFile(work(c.written)), GpfFileBytes(program->picture, 0x85, true)) << c.answer;
    }
}

TEST_F(ExportCommandsTest, TheBatchConversionProposesTheSourceNameWithTheNewExtension)
{
    setPicture(3, 3, false);
    program->batch.active = true;
    // The base name keeps its final period, and the extension is put straight behind it: "source."
    // and "gpf2" give "source.gpf2".
    program->batch.baseName = work("source.");
    struct Case {
        PictureCommand command;
        std::vector<bool> answers;
        std::string defaultName;
    };
    // BMP and PNG use their answer for the channel question. For the two GPF commands it goes to
    // the GPF2 question and decides between .gpf and .gpf2.
    const Case cases[] = {
        { PictureCommand::SaveAsBMP, { true }, work("source.bmp") },
        { PictureCommand::SaveAsPNG, { true }, work("source.png") },
        { PictureCommand::SaveAsGPF8bit, { false }, work("source.gpf") },
        { PictureCommand::SaveAsGPF24bit, { true }, work("source.gpf2") },
    };
    for (const Case& c : cases) {
        program.prompter.prompts.clear();
        program.prompter.questionAnswers = { c.answers.begin(), c.answers.end() };
        // No file is named: the save dialog is cancelled once it has proposed its name.
        EXPECT_EQ(RunPictureCommand(*program, c.command).outcome, Outcome::Cancelled);
        // The command is recorded although its dialog was cancelled, so the batch still knows
        // which one to repeat.
        EXPECT_EQ(program->batch.lastCommand, c.command);
        std::string proposed;
        for (const Prompt& p : program.prompter.prompts)
            if (p.kind == Kind::SaveFile)
                proposed = p.request.defaultName;
        EXPECT_EQ(proposed, c.defaultName);
    }
}

} // namespace
} // namespace pictavo
