// std
#include <cstdint>
#include <string>

#include <unistd.h>

// GoogleTest
#include <gtest/gtest.h>

#include "app/entrystates.h"
#include "app/startup.h"
#include "foundations/hextext.h"
#include "support/fullflashbuilder.h"
#include "support/memoryassociationstore.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// Runs StartProgram on a test program and looks at what one start leaves behind: swept folders and
// files, settings, window state, and the questions and messages in the order they were shown. Each
// test first lays out the files the start is to find, above all the configuration file, since its
// language and recent files steer the steps after it. The association store belongs to the
// fixture, so a second start in the same test meets what the first one left there.
class StartupTest : public ::testing::Test {
protected:
    StartupTest() { t->paths.configFile = t.root / "Pictavo.ini"; }
    void start(const std::vector<std::string>& arguments) { StartProgram(*t, arguments, store, t.root / "pictavo"); }

    TestProgram t;
    MemoryAssociationStore store;
};

TEST_F(StartupTest, RemovesOnlyTheTemporaryFoldersOfEndedProcesses)
{
    const std::filesystem::path base = t.root / "base";
    t->paths.temporary = TemporaryFolder(t.tmp(), base);
    // No process has an id this large; this one runs.
    const std::string ended = "pictavo-999999999-00AB";
    // The test's own process id, which is certain to be running during the start.
    const std::string running = "pictavo-" + std::to_string(getpid()) + "-00CD";
    // The last two names stay because they do not fit the pattern: "x" is no process id, and
    // "other" lacks the prefix.
    for (const std::string& name : { ended, running, std::string("pictavo-x-1"), std::string("other") }) {
        std::filesystem::create_directories(base / name);
        // Sets the mode to exactly 0700, whatever the umask made of the new folder.
        std::filesystem::permissions(base / name, std::filesystem::perms::owner_all);
        // A file inside means that the removal has to take a folder with its contents.
        WriteFile(base / name / "PNGpatch.vkp", "x");
    }
    start({});
    EXPECT_FALSE(std::filesystem::exists(base / ended));
    for (const std::string& name : { running, std::string("pictavo-x-1"), std::string("other") })
        EXPECT_TRUE(std::filesystem::exists(base / name / "PNGpatch.vkp")) << name;
}

// Beside the recent files: a patched fullflash written there by a process
// that was killed left its part.
TEST_F(StartupTest, RemovesThePartsEndedProcessesLeftBesideTheRecentFiles)
{
    std::filesystem::create_directories(t.root / "flashes");
    const std::filesystem::path recent = t.root / "flashes" / "flash.bin";
    // The recent file itself is not created; its entry in the configuration is enough to have its
    // folder swept.
    WriteFile(t.root / "Pictavo.ini", "MRU1=" + recent.string() + "\r\n");
    // The process id stands in hex here, unlike the decimal one in the folder names. 7FFFFFFF is
    // 2147483647, above the largest id Linux gives out.
    const std::filesystem::path ended = t.root / "flashes" / ".patched.bin.7FFFFFFF-0123456789ABCDEF.part";
    const std::filesystem::path running = t.root / "flashes"
        / (".patched.bin." + HexText(static_cast<std::uint64_t>(getpid()), 8) + "-0123456789ABCDEF.part");
    // Named like the ended part, but in a folder that holds no recent file, so it must survive.
    const std::filesystem::path elsewhere = t.root / ".patched.bin.7FFFFFFF-0123456789ABCDEF.part";
    for (const auto& path : { ended, running, elsewhere })
        WriteFile(path, "part");
    start({});
    EXPECT_FALSE(std::filesystem::exists(ended));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
}

TEST_F(StartupTest, WithoutArgumentsTheWindowStartsEmptyInTheLanguageOfAFirstRun)
{
    // A value other than the default, so the 1 below proves that the start resets the zoom.
    t->magnify = 3;
    start({});
    EXPECT_EQ(t->magnify, 1);
    EXPECT_TRUE(t->rows.empty());
    EXPECT_EQ(t->controls.caption(ControlId::FullflashInfo), "");
    EXPECT_FALSE(EntryStatesOf(*t).fullflashOpen);
    EXPECT_EQ(t->controls.caption(ControlId::TransparencyBox), "T&ransparency");
    // The first start writes the configuration file although nothing was changed.
    EXPECT_TRUE(std::filesystem::exists(t.root / "Pictavo.ini"));
}

TEST_F(StartupTest, ReadsTheConfigurationBeforeTheCommandLine)
{
    WriteFile(t.root / "Pictavo.ini", "Language=Russian\r\nTransparency=false\r\n");
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 16, 16, 0x88, 0, 0x200000 });
    const std::string flash = builder.write(t.work() / "a.bin").string();
    // Naming one file twice is enough for the notice about several files. Its Russian text proves
    // that the language was read before the arguments were handled.
    start({ flash, flash });
    EXPECT_EQ(t.prompter.messageTexts(),
        std::vector<std::string> { "Указано несколько файлов; они будут открыты один за другим." });
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_EQ(t->settings.recentFiles.entry(1).value_or(""), flash);
    EXPECT_FALSE(t->controls.checked(ControlId::TransparencyBox));
    const std::vector<Prompt> questions = t.prompter.questions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].question, Question::RegisterFileTypes);
    EXPECT_EQ(questions[0].text, "Открывать файлы .gpf и .gpf2 программой Pictavo?");
    // The offer comes before the command line's notice.
    EXPECT_EQ(t.prompter.prompts[0].kind, Prompt::Kind::Question);
}

TEST_F(StartupTest, AcceptedOfferIsNotRepeatedAtTheNextStart)
{
    t.prompter.questionAnswers.push_back(true);
    start({});
    start({});
    // Two starts and one question in total: the second start asks nothing.
    EXPECT_EQ(t.prompter.questions().size(), 1u);
}

TEST_F(StartupTest, LeavesTheDialogsAsIfNeverOpened)
{
    WriteFile(t.root / "Pictavo.ini", "nConvert=/opt/nc\r\nChanR=true\r\n");
    start({});
    EXPECT_EQ(t->settings.nConvert, "/opt/nc");
    EXPECT_TRUE(t->settings.channelPresets.red);
    // ChanR=true only fills the preset; the channels in use and the dialog's box stay off until
    // the dialog is opened.
    EXPECT_FALSE(t->settings.channels.any());
    EXPECT_FALSE(t->settingsDraft.has_value());
    EXPECT_FALSE(t->controls.checked(ControlId::ChannelRed));
}

} // namespace
} // namespace pictavo::test
