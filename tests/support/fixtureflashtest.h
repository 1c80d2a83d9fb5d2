#pragma once
// A test that opens a fixture fullflash in a program, loads replacements
// into it, and looks at the pictures a second program shows of a fullflash
// the commands changed: what the patch and the table commands' tests share.

// std
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "foundations/pathtext.h"
#include "support/patchfixture.h"
#include "support/tempdir.h"
#include "support/testprogram.h"

namespace pictavo::test {

inline std::vector<StoredPicture> FourPictures(int typeCode = 0x88)
{
    std::vector<StoredPicture> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back({ DrawnPicture(20, 20, i), typeCode, 0 });
    return pictures;
}

class FixtureFlashTest : public ::testing::Test {
protected:
    TestProgram program;
    FixtureFlash fixture;
    std::filesystem::path flashPath;
    std::unique_ptr<TestProgram> patched;

    void Open(FlashKind kind, const std::vector<StoredPicture>& pictures)
    {
        fixture = BuildFixtureFlash(kind, pictures);
        OpenImage(fixture.image);
    }

    void OpenImage(const Bytes& image)
    {
        fixture.image = image;
        flashPath = program.work() / "flash.bin";
        WriteFile(flashPath, image);
        EXPECT_EQ(OpenFullflash(*program, PathText(flashPath)).outcome, Outcome::Completed);
        ASSERT_FALSE(program->rows.empty());
        program->settings.cmpGPF = true;
    }

    // Loads the picture as row's replacement; answers the picture the phone will show.
    PictureBuffer Replace(
        int row, const PictureBuffer& picture, int typeCode = 0x88, Outcome expected = Outcome::Completed)
    {
        const std::filesystem::path source = program.work() / ("source" + std::to_string(row) + ".gpf2");
        WriteFile(source, GpfFile(picture, 0x08, true));
        program->selectedRow = row;
        program.prompter.fileAnswers.push_back(PathText(source));
        EXPECT_EQ(AskLoadPicture(*program, typeCode).outcome, expected);
        return StoredAs(StoredAs(picture, 0x08), typeCode);
    }

    PictureBuffer ShownInPatched(int row)
    {
        (*patched)->selectedRow = row;
        EXPECT_EQ(ShowSelectedPicture(**patched), ShowOutcome::Shown) << row;
        return (*patched)->picture;
    }
};

} // namespace pictavo::test
