// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/batchconversion.h"
#include "app/pictureview.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// One input with the tokens expected at both stages. raw is what SplitCommandLine returns, quotes
// and stray blanks included, and cleaned is the same list after CleanToken, so both lists have the
// same length in each case.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> raw;
    std::vector<std::string> cleaned;
};

class CommandLineSplitTest : public ::testing::TestWithParam<SplitCase> { };

// The cases pin down exact cuts. "a b c" gives "a", " b" and "c": a token between two others keeps
// the blank before it, and CleanToken takes it away. Two blanks in a row therefore give a middle
// token of one blank, which is cleaned to an empty text but still counts as a token.
TEST_P(CommandLineSplitTest, CutsAtBlanksOutsideQuotesThenCleans)
{
    const SplitCase& c = GetParam();
    const std::vector<std::string> raw = SplitCommandLine(c.text);
    // Both stages are compared, so a change that moves the trimming from CleanToken into the
    // splitting fails here even if the cleaned result stays the same.
    EXPECT_EQ(raw, c.raw);
    std::vector<std::string> cleaned;
    for (const std::string& token : raw)
        cleaned.push_back(CleanToken(token));
    EXPECT_EQ(cleaned, c.cleaned);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineSplitTest,
    ::testing::Values(SplitCase { "Empty", "", {}, {} }, SplitCase { "One", "a.gpf", { "a.gpf" }, { "a.gpf" } },
        SplitCase { "Two", "a.gpf b.gpf", { "a.gpf", "b.gpf" }, { "a.gpf", "b.gpf" } },
        SplitCase { "Three", "a b c", { "a", " b", "c" }, { "a", "b", "c" } },
        SplitCase { "QuotedWithBlank", "\"/my pics/x.bmp\" y.gpf", { "\"/my pics/x.bmp\"", "y.gpf" },
            { "/my pics/x.bmp", "y.gpf" } },
        SplitCase { "TrailingBlankAddsAnEmptyToken", "a.gpf ", { "a.gpf", "" }, { "a.gpf", "" } },
        SplitCase { "TwoBlanksAddAnEmptyToken", "a  b", { "a", " ", "b" }, { "a", "", "b" } },
        SplitCase { "UnclosedQuoteKeepsTheRestTogether", "\"a b c", { "\"a b c" }, { "a b c" } },
        SplitCase { "OnlyOneQuoteOfEachEndGoes", "\"\"a\"\"", { "\"\"a\"\"" }, { "\"a\"" } },
        SplitCase { "LeadingBlank", " a", { "", "a" }, { "", "a" } }),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// CommandLineText is the counterpart of SplitCommandLine: an argument holding a blank is put in
// quotes, so it survives the cut as one token. The other arguments stay bare, and an empty list
// gives an empty text.
TEST(CommandLineText, QuotesArgumentsHoldingBlanks)
{
    EXPECT_EQ(CommandLineText({}), "");
    EXPECT_EQ(CommandLineText({ "a.gpf", "/my pics/b.bmp", "c" }), "a.gpf \"/my pics/b.bmp\" c");
    const std::vector<std::string> tokens = SplitCommandLine(CommandLineText({ "/my pics/b.bmp", "c.gpf" }));
    // Stops the test on a wrong count, since the next line indexes the tokens.
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(CleanToken(tokens[0]), "/my pics/b.bmp");
}

TEST(BatchConversion, NoArgumentsDoNothing)
{
    TestProgram t;
    ConvertCommandLine(*t, "");
    EXPECT_TRUE(t.prompter.prompts.empty());
}

// The blank after the file name produces a second, empty token. Two tokens are enough for the
// notice about several files, but the empty one opens nothing and starts no batch.
TEST(BatchConversion, TrailingBlankCountsForTheNoticeButOpensNothingMore)
{
    TestProgram t;
    // The prompt is compared word for word below, so the English texts have to be loaded before
    // the command runs.
    t.loadEnglish();
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 16, 16, 0x88, 0, 0x200000 });
    const std::string flash = builder.write(t.work() / "ff.bin").string();
    ConvertCommandLine(*t, flash + " ");
    ASSERT_EQ(t.prompter.prompts.size(), 1u);
    EXPECT_EQ(t.prompter.prompts[0].text, "Several files were given; they are opened one after another.");
    EXPECT_EQ(t.prompter.prompts[0].tone, MessageTone::Notice);
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_FALSE(t->batch.active);
}

TEST(BatchConversion, EndingsInCapitalsMatchNothing)
{
    TestProgram t;
    FullflashBuilder builder(FlashKind::SGold);
    // The ending is matched with regard to case: FF.BIN is not taken for a fullflash, and the file
    // is passed over without a message.
    const std::string flash = builder.write(t.work() / "FF.BIN").string();
    ConvertCommandLine(*t, flash);
    EXPECT_FALSE(t->flash.isOpen());
    EXPECT_TRUE(t.prompter.prompts.empty());
}

} // namespace
} // namespace pictavo::test

namespace pictavo::test {
namespace {

class BatchFlowTest : public ::testing::Test {
protected:
    // Writes three small 2 x 2 pictures as files for the tests to open. The checks are EXPECT
    // because GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    BatchFlowTest()
    {
        t.loadEnglish();
        t->picture.width = 2;
        t->picture.height = 2;
        for (const char* name : { "a.gpf", "b.gpf2", "c.gpf" })
            EXPECT_TRUE(WriteGPFfile(*t, (t.work() / name).string(), 0x08));
        // Empties the buffer the files were written from. A width of 2 found later must then come
        // from opening a file, not from this setup.
        t->picture = PictureBuffer {};
    }
    [[nodiscard]] std::string work(const std::string& name) const { return (t.work() / name).string(); }

    // Returns the proposed names in the order the save dialogs appeared, which is the order of the
    // converted pictures.
    [[nodiscard]] std::vector<std::string> saveDialogNames() const
    {
        std::vector<std::string> names;
        for (const Prompt& prompt : t.prompter.prompts)
            if (prompt.kind == Prompt::Kind::SaveFile)
                names.push_back(prompt.request.defaultName);
        return names;
    }
    [[nodiscard]] int count(Prompt::Kind kind) const
    {
        int found = 0;
        for (const Prompt& prompt : t.prompter.prompts)
            found += prompt.kind == kind ? 1 : 0;
        return found;
    }

    // Members reached with t. belong to the test harness, such as the prompter that records
    // prompts; t-> reaches the program under test.
    TestProgram t;
};

// One file is no batch: the picture is shown without notice, menu or question.
TEST_F(BatchFlowTest, ASinglePictureOnlyOpens)
{
    ConvertCommandLine(*t, work("b.gpf2"));
    EXPECT_TRUE(t.prompter.prompts.empty());
    EXPECT_EQ(t->picture.width, 2);
    EXPECT_FALSE(t->pictureDescription().empty());
    EXPECT_FALSE(t->batch.active);
}

TEST_F(BatchFlowTest, ApplyToAllRepeatsTheChosenCommandWithProposedNames)
{
    t.prompter.menuAnswers.push_back(PictureCommand::SaveAsBMP);
    // One yes goes to the apply-to-all question and one to the channel question of each of the
    // three BMP saves, four in all. No file answers are queued, so the save dialogs are cancelled
    // after proposing their names.
    t.prompter.questionAnswers = { true, true, true, true };
    ConvertCommandLine(*t, CommandLineText({ work("a.gpf"), work("b.gpf2"), work("c.gpf") }));
    EXPECT_EQ(t.prompter.prompts.front().text, "Several files were given; they are opened one after another.");
    EXPECT_EQ(count(Prompt::Kind::Menu), 1);
    int applyToAll = 0;
    for (const Prompt& question : t.prompter.questions())
        applyToAll += question.question == Question::ApplyToAll ? 1 : 0;
    EXPECT_EQ(applyToAll, 1);
    EXPECT_EQ(saveDialogNames(), (std::vector<std::string> { work("a.bmp"), work("b.bmp"), work("c.bmp") }));
    EXPECT_EQ(t->batch.lastCommand, PictureCommand::SaveAsBMP);
    EXPECT_FALSE(t->batch.active);
}

TEST_F(BatchFlowTest, WithoutApplyToAllEveryPictureGetsTheMenuAndTheQuestion)
{
    // With no menu answer and no yes queued, nothing carries over from the first picture, so each
    // of the two brings up its own menu and its own question.
    ConvertCommandLine(*t, work("a.gpf") + " " + work("c.gpf"));
    EXPECT_EQ(count(Prompt::Kind::Menu), 2);
    const std::vector<Prompt> questions = t.prompter.questions();
    ASSERT_EQ(questions.size(), 2u);
    // The wording is expected in Russian although the fixture loaded the English texts; the next
    // line identifies the question apart from its wording.
    EXPECT_EQ(questions[0].text, "Применить для всех?");
    EXPECT_EQ(questions[0].question, Question::ApplyToAll);
    EXPECT_TRUE(saveDialogNames().empty());
}

TEST_F(BatchFlowTest, AFullflashAmongThePicturesGetsNoBatchStep)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 16, 16, 0x88, 0, 0x200000 });
    const std::string flash = builder.write(t.work() / "ff.bin").string();
    // Two files are given, but the single menu and single question both belong to a.gpf. The
    // fullflash is opened and stays open while the picture is handled.
    ConvertCommandLine(*t, flash + " " + work("a.gpf"));
    EXPECT_TRUE(t->flash.isOpen());
    EXPECT_EQ(count(Prompt::Kind::Menu), 1);
    EXPECT_EQ(t.prompter.questions().size(), 1u);
}

} // namespace
} // namespace pictavo::test
