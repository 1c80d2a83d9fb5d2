// Qt
#include <QProcess>
#include <QStandardPaths>

// std
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/associationoffer.h"
#include "app/configuration.h"
#include "foundations/pathtext.h"
#include "shell/associationlookup.h"
#include "shell/desktopentry.h"
#include "shell/gpfassociation.h"
#include "shell/xdgassociationstore.h"
#include "support/environmentguard.h"
#include "support/memoryassociationstore.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::EnvironmentGuard;
using test::ReadFile;
using test::WriteFile;

// The user's desktop folders inside the test's own folder.
class AssociationOffer : public ::testing::Test {
public:
    // All three variables must be set before a store is built, since UserXdgFolders reads them
    // then. They keep the tests off the real user's associations and make the result independent
    // of the programs installed.
    AssociationOffer()
    {
        EnvironmentGuard::set("XDG_DATA_HOME", PathText(t.root.path() / "data"));
        EnvironmentGuard::set("XDG_CONFIG_HOME", PathText(t.root.path() / "config"));
        EnvironmentGuard::set("XDG_DATA_DIRS", PathText(t.root.path() / "system"));
        t.loadEnglish();
    }

    std::filesystem::path program() const { return WindowProgramPath(t.root.path()); }
    std::vector<test::Prompt> questions() const { return t.prompter.questions(); }
    // Builds a new store for each lookup, so the answer comes from the files on disk and the
    // current environment.
    std::string command(const std::string& extension)
    {
        XdgAssociationStore store(UserXdgFolders());
        return LookUpAssociation(store, extension).command;
    }
    void registerAt(const std::filesystem::path& programPath)
    {
        XdgAssociationStore store(UserXdgFolders());
        RegisterGpfFileTypes(store, programPath);
    }

    // Declared before t, so it is constructed first and destroyed last: the program under test is
    // gone before the guard is.
    EnvironmentGuard guard { { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS" } };
    test::TestProgram t;
};

// Expects no prompt of any kind, so a message about a failed lookup would fail the test as well as
// a question.
TEST_F(AssociationOffer, AsksNothingWhenBothExtensionsOpenWithThisProgram)
{
    registerAt(program());
    OfferFileAssociation(*t);
    EXPECT_TRUE(t.prompter.prompts.empty());
}

// Every case must lead to one question, and OK must repair both extensions whatever was there
// before. The last two cases register properly first and then overwrite the command, so that only
// its quoting differs.
TEST_F(AssociationOffer, AsksWheneverAnExtensionDoesNotOpenWithExactlyThisProgram)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the fixture as their
        // argument.
        void (*prepare)(AssociationOffer& test);
    };
    const Case cases[] = {
        { "nothing registered", [](AssociationOffer&) {} },
        { "program moved", [](AssociationOffer& test) { test.registerAt(test.t.root.path() / "old" / "pictavo"); } },
        { "only .gpf registered",
            [](AssociationOffer& test) {
                // Leaves .gpf2 without a registration, which shows that one good extension is not
                // enough.
                XdgAssociationStore store(UserXdgFolders());
                RegisterExtension(store, ".gpf", kGpfDescription, test.program());
            } },
        { "program path not quoted",
            [](AssociationOffer& test) {
                test.registerAt(test.program());
                XdgAssociationStore store(UserXdgFolders());
                store.setValue("gpffile\\shell\\open\\command", "", PathText(test.program()) + " %f");
            } },
        { "field code quoted",
            [](AssociationOffer& test) {
                test.registerAt(test.program());
                XdgAssociationStore store(UserXdgFolders());
                // Path and field code are both right here; only the quotes around %f differ. The
                // case holds the comparison to the exact command text.
                store.setValue(
                    "gpffile\\shell\\open\\command", "", QuoteExecArgument(PathText(test.program())) + " \"%f\"");
            } },
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the files of the previous case must go before the next
        // is prepared.
        std::filesystem::remove_all(t.root.path() / "data");
        std::filesystem::remove_all(t.root.path() / "config");
        c.prepare(*this);
        t.prompter.prompts.clear();
        t.prompter.questionAnswers = { true };

        OfferFileAssociation(*t);

        ASSERT_EQ(questions().size(), 1U) << c.name;
        EXPECT_EQ(questions()[0].question, Question::RegisterFileTypes) << c.name;
        EXPECT_EQ(questions()[0].text, "Open .gpf and .gpf2 files with Pictavo?") << c.name;
        EXPECT_EQ(command(".gpf"), ExpectedOpenCommand(program())) << c.name;
        EXPECT_EQ(command(".gpf2"), ExpectedOpenCommand(program())) << c.name;

        // The second offer has to recognise what the first one wrote. If the stored command did
        // not read back exactly as expected, the question would return at every start.
        t.prompter.prompts.clear();
        OfferFileAssociation(*t);
        EXPECT_TRUE(t.prompter.prompts.empty()) << c.name;
    }
}

TEST_F(AssociationOffer, CancelWritesNothingAndTheQuestionComesAgain)
{
    t.prompter.questionAnswers = { false };
    OfferFileAssociation(*t);
    EXPECT_EQ(command(".gpf"), "Unregistered file extension .gpf");
    // Neither the lookup nor the cancelled question may create a folder, let alone a file.
    EXPECT_FALSE(std::filesystem::exists(t.root.path() / "data"));
    EXPECT_FALSE(std::filesystem::exists(t.root.path() / "config"));
    OfferFileAssociation(*t);
    // The prompts are not cleared between the two offers, so 2 means one question each.
    EXPECT_EQ(questions().size(), 2U);
}

TEST_F(AssociationOffer, DontAskAgainIsKeptInTheConfigurationAndEndsTheQuestion)
{
    t->paths.configFile = t.root.path() / "Pictavo.ini";
    WriteFile(*t->paths.configFile, "Language=English\r\n");
    // Cancel runs before OK, so the first round starts with no registration in either folder.
    for (const bool ok : { false, true }) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::filesystem::remove_all(t.root.path() / "data");
        // Only the setting in memory is reset; the file still has the line from the first round.
        // The same expected text in the second round shows that the line is not added twice.
        t->settings.offerFileTypes = true;
        t.prompter.prompts.clear();
        t.prompter.questionAnswers = { ok };
        t.prompter.dontAskAnswers = { true };
        OfferFileAssociation(*t);
        ASSERT_EQ(questions().size(), 1U);
        EXPECT_EQ(questions()[0].title, "&Don't ask again");
        EXPECT_EQ(ReadFile(*t->paths.configFile), "Language=English\r\nOfferFileTypes=false\r\n");
        // The tick box ends the question with either button, but only OK registers the program.
        EXPECT_EQ(command(".gpf") == ExpectedOpenCommand(program()), ok);

        // The next start reads the file and asks nothing.
        test::TestProgram next;
        next->paths.configFile = t->paths.configFile;
        ReadConfiguration(*next);
        // With the registration gone there would be a reason to ask again, so the silence can only
        // come from the setting read from the file.
        std::filesystem::remove_all(t.root.path() / "data");
        OfferFileAssociation(*next);
        EXPECT_TRUE(next.prompter.prompts.empty());
        EXPECT_EQ(command(".gpf"), "Unregistered file extension .gpf");
    }
}

// Checks the written files with the desktop's own tools instead of this program's reader, which
// could share a mistake with its writer.
TEST_F(AssociationOffer, TheDesktopNamesThisProgramsEntryForGpf2Files)
{
    if (QStandardPaths::findExecutable("xdg-mime").isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";
    t.prompter.questionAnswers = { true };
    OfferFileAssociation(*t);
    QProcess query;
    query.start("xdg-mime", { "query", "default", "application/x-gpffile" });
    ASSERT_TRUE(query.waitForFinished(30000));
    EXPECT_EQ(query.readAllStandardOutput().trimmed().toStdString(), "pictavo-gpffile.desktop");
    // This tool is looked for separately, as it may be missing where xdg-mime is installed.
    // Without it no globs2 file is built.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
        const std::string globs = test::ReadFile(t.root.path() / "data/mime/globs2");
        // A globs2 line reads weight:type:pattern. The search begins at the colon after the
        // weight, so it holds for any weight.
        EXPECT_NE(globs.find(":application/x-gpffile:*.gpf2\n"), std::string::npos) << globs;
    }
}

TEST(AssociationOfferLookups, ShowsTheCodeOfAFailedReadAndLooksUpGpf2First)
{
    test::TestProgram t;
    test::MemoryAssociationStore store;
    store.keys = { { ".gpf", {} }, { ".gpf2", {} } };
    // The read of .gpf2 fails with 5, while .gpf exists without a value and gives 2. The order
    // "5", "2" thus proves which extension is looked up first.
    store.readErrors = { { ".gpf2", 5 } };
    t.prompter.questionAnswers = { false };

    OfferFileAssociation(*t, store, "/opt/pictavo/pictavo");

    // Two messages and then the question: a failed read is shown but does not stop the offer.
    ASSERT_EQ(t.prompter.prompts.size(), 3U);
    EXPECT_EQ(t.prompter.messageTexts(), (std::vector<std::string> { "5", "2" }));
    EXPECT_EQ(t.prompter.prompts[0].tone, MessageTone::Notice);
    EXPECT_EQ(t.prompter.prompts[2].question, Question::RegisterFileTypes);
    EXPECT_EQ(store.announcements, 0);
}

TEST(AssociationOfferLookups, OkRegistersBothExtensionsInTheStoreGiven)
{
    test::TestProgram t;
    test::MemoryAssociationStore store;
    t.prompter.questionAnswers = { true };
    OfferFileAssociation(*t, store, "/opt/pictavo/pictavo");
    EXPECT_EQ(LookUpAssociation(store, ".gpf").command, ExpectedOpenCommand("/opt/pictavo/pictavo"));
    EXPECT_EQ(LookUpAssociation(store, ".gpf2").command, ExpectedOpenCommand("/opt/pictavo/pictavo"));
    // One announcement covers both extensions, so the desktop is told once, not after each
    // registration.
    EXPECT_EQ(store.announcements, 1);
}

} // namespace
} // namespace pictavo
