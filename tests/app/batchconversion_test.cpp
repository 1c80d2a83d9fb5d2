// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/batchconversion.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> raw;
    std::vector<std::string> cleaned;
};

class CommandLineSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplitTest, CutsAtBlanksOutsideQuotesThenCleans)
{
    const SplitCase& c = GetParam();
    const std::vector<std::string> raw = SplitCommandLine(c.text);
    EXPECT_EQ(raw, c.raw);
    std::vector<std::string> cleaned;
    for (const std::string& token : raw)
        cleaned.push_back(CleanToken(token));
    EXPECT_EQ(cleaned, c.cleaned);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineSplitTest,
    ::testing::Values(
        SplitCase{"Empty", "", {}, {}},
        SplitCase{"One", "a.gpf", {"a.gpf"}, {"a.gpf"}},
        SplitCase{"Two", "a.gpf b.gpf", {"a.gpf", "b.gpf"}, {"a.gpf", "b.gpf"}},
        SplitCase{"Three", "a b c", {"a", " b", "c"}, {"a", "b", "c"}},
        SplitCase{"QuotedWithBlank", "\"/my pics/x.bmp\" y.gpf", {"\"/my pics/x.bmp\"", "y.gpf"},
                  {"/my pics/x.bmp", "y.gpf"}},
        SplitCase{"TrailingBlankAddsAnEmptyToken", "a.gpf ", {"a.gpf", ""}, {"a.gpf", ""}},
        SplitCase{"TwoBlanksAddAnEmptyToken", "a  b", {"a", " ", "b"}, {"a", "", "b"}},
        SplitCase{"UnclosedQuoteKeepsTheRestTogether", "\"a b c", {"\"a b c"}, {"a b c"}},
        SplitCase{"OnlyOneQuoteOfEachEndGoes", "\"\"a\"\"", {"\"\"a\"\""}, {"\"a\""}},
        SplitCase{"LeadingBlank", " a", {"", "a"}, {"", "a"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(CommandLineText, QuotesArgumentsHoldingBlanks)
{
    EXPECT_EQ(CommandLineText({}), "");
    EXPECT_EQ(CommandLineText({"a.gpf", "/my pics/b.bmp", "c"}), "a.gpf \"/my pics/b.bmp\" c");
    const std::vector<std::string> tokens = SplitCommandLine(CommandLineText({"/my pics/b.bmp", "c.gpf"}));
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(CleanToken(tokens[0]), "/my pics/b.bmp");
}

TEST(BatchConversion, NoArgumentsDoNothing)
{
    TestProgram t;
    ConvertCommandLine(*t, "");
    EXPECT_TRUE(t.prompter.prompts.empty());
}

TEST(BatchConversion, TrailingBlankCountsForTheNoticeButOpensNothingMore)
{
    TestProgram t;
    t.loadEnglish();
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({16, 16, 0x88, 0, 0x200000});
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
    const std::string flash = builder.write(t.work() / "FF.BIN").string();
    ConvertCommandLine(*t, flash);
    EXPECT_FALSE(t->flash.isOpen());
    EXPECT_TRUE(t.prompter.prompts.empty());
}

} // namespace
} // namespace pictavo::test
