// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/channelscommands.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

class ChannelsCommandsTest : public ::testing::Test {
protected:
    // The configuration path is set before any dialog opens, because opening reads the boxes from
    // that file. Starting with ChanB alone lets the tests tell a box read from the file from one
    // that is merely off.
    ChannelsCommandsTest()
    {
        t->paths.configFile = ini();
        WriteFile(ini(), "Language=English\r\nChanB=true\r\n");
    }
    [[nodiscard]] std::filesystem::path ini() const { return t.root / "Pictavo.ini"; }

    TestProgram t;
};

TEST_F(ChannelsCommandsTest, OpeningSetsTheBoxesFromTheFileAndClearsRemember)
{
    // Ticked beforehand so that the check below proves opening clears it, rather than finding it
    // off by chance.
    t->controls.setChecked(ControlId::ChannelsRemember, true);
    OpenChannelsDialog(*t);
    EXPECT_TRUE(t->controls.checked(ControlId::ChannelBlue));
    EXPECT_FALSE(t->controls.checked(ControlId::ChannelRed));
    EXPECT_FALSE(t->controls.checked(ControlId::ChannelsRemember));
    // Opening fills the boxes only; the flags that filter a picture stay off until the dialog is
    // confirmed.
    EXPECT_FALSE(t->settings.channels.any());
    EXPECT_EQ(t->controls.caption(ControlId::ChannelsDialog), "Channels");
}

TEST_F(ChannelsCommandsTest, RememberSavesTheBoxesAndTheNextOpeningShowsThem)
{
    OpenChannelsDialog(*t);
    t->controls.setChecked(ControlId::ChannelRed, true);
    t->controls.setChecked(ControlId::ChannelBlue, false);
    t->controls.setChecked(ControlId::ChannelsRemember, true);
    // No file answer is queued, so the load ends as cancelled. The boxes are saved all the same,
    // which shows that remembering does not depend on a picture being loaded.
    EXPECT_EQ(ChannelsOK(*t, ChannelsMode::Load).outcome, Outcome::Cancelled);
    const std::string saved = ReadFile(ini());
    // The four lines are searched as one text, so their order, the CRLF endings and the
    // spelled-out false values all count.
    EXPECT_NE(saved.find("ChanR=true\r\nChanG=false\r\nChanB=false\r\nChanA=false\r\n"), std::string::npos);
    EXPECT_FALSE(t->settings.channels.any());
    // Opening again must not bring back the ChanB=true the file started with.
    OpenChannelsDialog(*t);
    EXPECT_TRUE(t->controls.checked(ControlId::ChannelRed));
    EXPECT_FALSE(t->controls.checked(ControlId::ChannelBlue));
}

TEST_F(ChannelsCommandsTest, WithoutRememberNothingIsWritten)
{
    OpenChannelsDialog(*t);
    t->controls.setChecked(ControlId::ChannelRed, true);
    EXPECT_EQ(ChannelsOK(*t, ChannelsMode::Load).outcome, Outcome::Cancelled);
    // The whole file is compared, so even a rewrite with the same meaning, such as added default
    // keys, would fail.
    EXPECT_EQ(ReadFile(ini()), "Language=English\r\nChanB=true\r\n");
}

TEST_F(ChannelsCommandsTest, LoadAsksForAPictureAndReportsAMissingOne)
{
    OpenChannelsDialog(*t);
    const std::string missing = (t.work() / "gone.bmp").string();
    t.prompter.fileAnswers.push_back(missing);
    EXPECT_EQ(ChannelsOK(*t, ChannelsMode::Load).outcome, Outcome::Stopped);
    // The dialog and the message are indexed next, so a wrong number of prompts has to end the
    // test here.
    ASSERT_EQ(t.prompter.prompts.size(), 2u);
    const FileDialogRequest request = t.prompter.prompts[0].request;
    EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::OpenFile);
    EXPECT_EQ(request.title, "Select File to open");
    EXPECT_EQ(request.filters.at(0).text, "Graphic files (*.bmp;*.gif;*.jpg;*.png)");
    EXPECT_EQ(request.filters.at(0).pattern, "*.bmp;*.gif;*.jpg;*.png");
    EXPECT_EQ(t.prompter.prompts[1].text, "File not found!\r" + missing);
    // The channel flags are off again after a load that failed, so a later picture is not filtered
    // by them.
    EXPECT_FALSE(t->settings.channels.any());
}

TEST_F(ChannelsCommandsTest, SaveWritesTheShownPictureAsBmpNamedChannels)
{
    t->picture.width = 2;
    t->picture.height = 1;
    t->picture.at(0, 0) = { 10, 20, 30, 255 };
    // The pixels were set by hand rather than loaded, so the program is told that a picture is
    // shown before the dialog saves it.
    t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    OpenChannelsDialog(*t);
    const std::string path = (t.work() / "channels.bmp").string();
    t.prompter.fileAnswers.push_back(path);
    EXPECT_EQ(ChannelsOK(*t, ChannelsMode::Save).outcome, Outcome::Completed);
    ASSERT_FALSE(t.prompter.prompts.empty());
    EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::SaveFile);
    EXPECT_EQ(t.prompter.prompts[0].request.defaultName, "channels");
    // BM is the signature at the start of a BMP file; the pixel data is left to other tests.
    EXPECT_EQ(ReadFile(path).substr(0, 2), "BM");
    EXPECT_FALSE(t->settings.channels.any());
}

TEST_F(ChannelsCommandsTest, ClosingWithoutOkLeavesTheFlagsAndTheFile)
{
    OpenChannelsDialog(*t);
    // Closing takes the other way out of the dialog: no flags are set, nothing is saved and no
    // prompt appears.
    CloseChannelsDialog(*t);
    EXPECT_FALSE(t->settings.channels.any());
    EXPECT_EQ(ReadFile(ini()), "Language=English\r\nChanB=true\r\n");
    EXPECT_TRUE(t.prompter.prompts.empty());
}

} // namespace
} // namespace pictavo::test
