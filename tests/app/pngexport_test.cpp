// The PNG exports, written from the picture buffer without any temporary
// file, show exactly the pixels of the BMP exports of the same pictures.

// GoogleTest
#include <gtest/gtest.h>

#include "app/exportcommands.h"
#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "demo/demoflash.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "settings/numberedfilename.h"
#include "support/savedpicture.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

// Saves pictures of a demo flash as BMP and as PNG, decodes the files and requires equal pixels.
// SetUp writes and opens a flash of the kind under test, and both tests walk the rows this fills.
// One test exports whole folders and finds each file by its numbered name; the other saves one
// picture at a time, with and without alpha. A row has to be shown before its picture buffer is
// compared or saved.
class PngExportTest : public testing::TestWithParam<FlashKind> {
protected:
    test::TestProgram program;

    void SetUp() override
    {
        program.loadEnglish();
        const std::filesystem::path flash = program.work() / "demo.bin";
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a flash
        // that was not written.
        ASSERT_EQ(WriteFileSafely(flash, MakeDemoFlash(GetParam()).image), WriteStatus::Written);
        EXPECT_EQ(OpenFullflash(*program, flash.string()).outcome, Outcome::Completed);
        // Both tests loop over the rows, so an empty list would let them pass without comparing a
        // picture.
        ASSERT_GT(program->rows.size(), 30u);
    }

    [[nodiscard]] int rows() { return static_cast<int>(program->rows.size()); }

    [[nodiscard]] test::SavedPicture saved(const std::filesystem::path& path) const
    {
        return test::DecodeSavedFile(test::ReadFile(path));
    }

    // Returns how many files the command reports as written, which the caller compares with the
    // row count.
    [[nodiscard]] int exportAll(FolderFormat format, const std::string& folder)
    {
        std::filesystem::create_directories(program.work() / folder);
        // The folder answer has to be in place before the command asks for it.
        program.prompter.folderAnswers = { (program.work() / folder).string() };
        std::vector<int> positions(program->rows.size());
        for (int i = 0; i < rows(); ++i)
            positions[static_cast<std::size_t>(i)] = i;
        const CommandResult result = AskExportEntriesToFolder(*program, format, positions);
        EXPECT_EQ(result.outcome, Outcome::Completed);
        return static_cast<int>(result.written.size());
    }

    // The assertion leaves just this helper; the calling test goes on, with the row number in the
    // failure message.
    void show(int row)
    {
        program->selectedRow = row;
        ASSERT_EQ(ShowSelectedPicture(*program), ShowOutcome::Shown) << "row " << row;
    }
};

TEST_P(PngExportTest, FolderExportsOfEveryPictureShowTheSamePixels)
{
    ASSERT_EQ(exportAll(FolderFormat::Bmp, "bmp"), rows());
    ASSERT_EQ(exportAll(FolderFormat::Png, "png"), rows());
    int withAlpha = 0;
    for (int row = 0; row < rows(); ++row) {
        show(row);
        // The name comes from the program's own numbering settings, so it matches the file the
        // export wrote for this row.
        const std::string name = NumberedFileName(row, program->settings.numberedNames());
        const test::SavedPicture png = saved(program.work() / "png" / (name + ".png"));
        EXPECT_EQ(png.width, program->picture.width) << name;
        EXPECT_EQ(png.alpha, program->picture.alpha) << name;
        EXPECT_EQ(png, saved(program.work() / "bmp" / (name + ".bmp"))) << name;
        withAlpha += png.alpha ? 1 : 0;
    }
    // Without at least one picture with alpha, the alpha comparisons above would have covered
    // opaque pictures alone.
    EXPECT_GT(withAlpha, 0);
    EXPECT_TRUE(std::filesystem::is_empty(program.tmp()) || !std::filesystem::exists(program.tmp()));
}

// The picture saves choose alpha or not by the "save all channels?" answer,
// so every picture is saved both ways.
TEST_P(PngExportTest, PictureSavesWithAndWithoutAlphaShowTheSamePixels)
{
    for (int row = 0; row < rows(); ++row) {
        show(row);
        for (const bool alpha : { true, false }) {
            const std::filesystem::path bmp = program.work() / "picture.bmp";
            const std::filesystem::path png = program.work() / "picture.png";
            // Both names are used again in every round. Removing the files keeps a save that
            // writes nothing from passing on the previous round's file.
            std::filesystem::remove(bmp);
            std::filesystem::remove(png);
            // The answers are in the order of the saves below, BMP before PNG; swapping the saves
            // means swapping these too.
            program.prompter.fileAnswers = { bmp.string(), png.string() };
            EXPECT_EQ(SaveAsBMP(*program, {}, alpha).outcome, Outcome::Completed);
            EXPECT_EQ(SaveAsPNG(*program, {}, alpha).outcome, Outcome::Completed);
            const test::SavedPicture fromPng = saved(png);
            EXPECT_EQ(fromPng.alpha, alpha) << "row " << row;
            EXPECT_EQ(fromPng, saved(bmp)) << "row " << row << (alpha ? " with alpha" : " without alpha");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlatform, PngExportTest, testing::Values(FlashKind::SGold, FlashKind::NewSGold, FlashKind::E71));

} // namespace
} // namespace pictavo
