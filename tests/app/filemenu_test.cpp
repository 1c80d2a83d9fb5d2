// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/filemenu.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own TestProgram, an
// empty prompter and a work folder that no other test has filled.
class FileMenuTest : public ::testing::Test {
protected:
    // Writes a fullflash that opens without complaint, with one 16 x 16 entry of type 0x88 whose
    // data lies at 0x200000, and returns its path as text, the form in which the commands take it.
    std::string flash(const std::string& name)
    {
        FullflashBuilder builder(FlashKind::SGold);
        builder.entry({ 16, 16, 0x88, 0, 0x200000 });
        return builder.write(t.work() / name).string();
    }

    TestProgram t;
};

TEST_F(FileMenuTest, OpenAsksWithBothFiltersAndTheOpenTitle)
{
    t.loadEnglish();
    // No answer is queued, so the dialog counts as cancelled, but the prompter still keeps the
    // request that the checks below read.
    EXPECT_EQ(FileOpen(*t).outcome, Outcome::Cancelled);
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    const FileDialogRequest& request = t.prompter.prompts[0].request;
    EXPECT_EQ(request.title, "Select File to open");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].text, "FullFlash files (*.bin)");
    EXPECT_EQ(request.filters[0].pattern, "*.bin");
    EXPECT_EQ(request.filters[1].text, "Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)");
    EXPECT_EQ(request.filters[1].pattern, "*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png");
    EXPECT_FALSE(t->flash.isOpen());
}

TEST_F(FileMenuTest, EndingInCapitalsAndDialogFillStillOpenAFullflash)
{
    const std::string path = flash("FLASH.BIN");
    // The blanks and the tab stand for what a dialog may append. They have to go before the ending
    // is compared, and the recent list must get the bare path.
    t.prompter.fileAnswers.push_back(path + "  \t");
    EXPECT_EQ(FileOpen(*t).outcome, Outcome::Completed);
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_EQ(t->settings.recentFiles.entry(1).value_or(""), path);
    EXPECT_TRUE(t.prompter.messages().empty());
}

TEST_F(FileMenuTest, OtherEndingsOpenNothing)
{
    const std::string path = (t.work() / "photo.jpeg").string();
    // The bytes are the start of a JPEG, but the ending decides: ".jpeg" is not among the patterns
    // of the dialog, which has "*.jpg", so the command stops without a message.
    WriteFile(path, "\xFF\xD8\xFF");
    EXPECT_EQ(OpenChosenFile(*t, path).outcome, Outcome::Stopped);
    EXPECT_FALSE(t->flash.isOpen());
    EXPECT_EQ(t->pictureDescription(), "");
    EXPECT_TRUE(t.prompter.prompts.empty());
}

TEST_F(FileMenuTest, AMissingFileGetsTheMissingFileMessage)
{
    const std::string path = (t.work() / "gone.bin").string();
    EXPECT_EQ(OpenChosenFile(*t, path).outcome, Outcome::Stopped);
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "File not found!\r" + path });
    EXPECT_FALSE(t->flash.isOpen());
}

TEST_F(FileMenuTest, RecentEntryOpensItsFileAndADeletedOneDoesNothing)
{
    const std::string kept = flash("kept.bin");
    const std::string deleted = flash("deleted.bin");
    // The order matters: the file opened last becomes recent entry 1, so "kept.bin" ends up as 1
    // and "deleted.bin" as 2.
    EXPECT_EQ(OpenChosenFile(*t, deleted).outcome, Outcome::Completed);
    EXPECT_EQ(OpenChosenFile(*t, kept).outcome, Outcome::Completed);
    // Without this close the kept file would still be open, and the check after the failed open
    // could not tell that entry 2 opened nothing.
    FileClose(*t);
    std::filesystem::remove(deleted);
    EXPECT_EQ(OpenRecentFile(*t, 2).outcome, Outcome::Stopped);
    EXPECT_FALSE(t->flash.isOpen());
    // A failed open does not drop the entry from the list, so its number and those of its
    // neighbours stay valid.
    EXPECT_TRUE(t->settings.recentFiles.entry(2).has_value());
    EXPECT_EQ(t->settings.recentFiles.entry(2).value_or(""), deleted);
    EXPECT_EQ(OpenRecentFile(*t, 1).outcome, Outcome::Completed);
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_TRUE(t.prompter.prompts.empty());
}

TEST_F(FileMenuTest, AboutIsTitledByTheMenuAndThanksInTheLanguage)
{
    t.loadEnglish();
    // The caption set here comes back as the title below, so the title follows the menu entry and
    // not a text of its own.
    t->controls.setCaption(ControlId::HelpAbout, "About Pictavo");
    ShowAbout(*t);
    ASSERT_EQ(t.prompter.messages().size(), 1u);
    const Prompt about = t.prompter.messages()[0];
    EXPECT_EQ(about.title, "About Pictavo");
    EXPECT_EQ(about.text,
        "Pictavo 1.3.0\rViews, exports and replaces the pictures in the firmware of Siemens S-Gold and New-SGold "
        "phones, and writes the patches that put new pictures on the phone.\rhttps://github.com/pictavo/pictavo\r\r"
        "Free software under the MIT licence, (c) 2026 the Pictavo developers.\r\rThanks to:\reveryone in the "
        "Siemens modding community who took the firmware apart, wrote the patchers and tested on their phones.");
}

TEST_F(FileMenuTest, ReadMeIsFoundBesideTheLanguageFiles)
{
    EXPECT_EQ(ReadMeFile(*t), std::filesystem::path(PICTAVO_BIN_DIR) / "ReadMe.txt");
    // The root folder holds no ReadMe yet. ReadMeFile then returns nothing, while ShowReadMe still
    // names the path it looked for.
    t->paths.languageFolders = { t.root.path() };
    EXPECT_FALSE(ReadMeFile(*t).has_value());
    EXPECT_EQ(ShowReadMe(*t).outcome, Outcome::Stopped);
    EXPECT_EQ(
        t.prompter.messageTexts(), std::vector<std::string> { "File not found!\r" + (t.root / "ReadMe.txt").string() });
}

TEST_F(FileMenuTest, TheReadMeOfTheChosenLanguageIsShownWhenThereIsOne)
{
    t->paths.languageFolders = { t.root.path() };
    WriteFile(t.root / "ReadMe.txt", "Pictavo\r\nEnglish guide\r\n");
    // Windows-1251, as older guides were written.
    WriteFile(t.root / "ReadMe.Russian.txt", "\xD0\xF3\xF1\xF1\xEA\xE8\xE9\r\n");
    struct Case {
        const char* language;
        const char* shown;
    };
    // The seven bytes D0 F3 F1 F1 EA E8 E9 are "Русский" in Windows-1251 and must arrive as UTF-8.
    // A language name with a path in it picks no file of its own and falls back to the plain
    // ReadMe.
    const Case cases[] = {
        { "English", "Pictavo\r\nEnglish guide\r\n" },
        { "Russian", "Русский\r\n" },
        { "../Russian", "Pictavo\r\nEnglish guide\r\n" },
    };
    for (const Case& c : cases) {
        // Reports pile up in the prompter, so they are cleared for each case; otherwise the count
        // of one would fail from the second case on.
        t.prompter.prompts.clear();
        t->settings.language = c.language;
        EXPECT_EQ(ShowReadMe(*t).outcome, Outcome::Completed);
        ASSERT_EQ(t.prompter.reports().size(), 1u) << c.language;
        EXPECT_EQ(t.prompter.reports()[0].text, c.shown) << c.language;
        EXPECT_EQ(t.prompter.reports()[0].title, "ReadMe");
        EXPECT_EQ(t.prompter.reports()[0].tone, MessageTone::Notice);
    }
}

} // namespace
} // namespace pictavo::test
