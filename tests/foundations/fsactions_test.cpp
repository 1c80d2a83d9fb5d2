/*
 * Checks the file probe, the folder prompt, the starting of other programs and the tidying of
 * dialog answers, using temporary folders and a scripted prompter.
 */
#include "foundations/fsactions.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/scriptedprompter.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

TEST(FileMissingTest, AnswersFalseOnlyForReadableFiles)
{
    test::TempDir dir;
    test::WriteFile(dir / "a.bin", "data");
    EXPECT_FALSE(FileMissing(dir / "a.bin"));
    EXPECT_EQ(test::ReadFile(dir / "a.bin"), "data");
    EXPECT_TRUE(FileMissing(dir / "absent.bin"));
    EXPECT_TRUE(FileMissing(dir.path()));
}

TEST(BrowseForFolderTest, PassesTitleAndFlagsAndReturnsTheAnswer)
{
    test::ScriptedPrompter prompter;
    prompter.folderAnswers = { "/tmp/out" };
    EXPECT_EQ(BrowseForFolder(prompter, "Select folder to save", 65), "/tmp/out");
    // No scripted answer is left, so the result is empty, yet the prompt is still recorded with
    // its flags.
    EXPECT_EQ(BrowseForFolder(prompter, "again", 1), "");
    ASSERT_EQ(prompter.prompts.size(), 2u);
    EXPECT_EQ(prompter.prompts[0].title, "Select folder to save");
    EXPECT_EQ(prompter.prompts[0].flags, 65);
    EXPECT_EQ(prompter.prompts[1].flags, 1);
}

TEST(RunAndWaitTest, RunsAnArgumentVectorWithoutAShellAndReportsStartFailures)
{
    test::TempDir dir;
    // A shell would split this name at the blanks and end the command at the semicolon, so the
    // exact file would not appear.
    const std::string target = (dir / "made by touch; echo").string();
    EXPECT_TRUE(RunAndWait({ "touch", target }));
    EXPECT_FALSE(FileMissing(target)); // the blank and the semicolon stayed part of one argument
    EXPECT_FALSE(RunAndWait({ (dir / "no-such-program").string() }));
    // An empty vector names no program, which counts as a failure to start.
    EXPECT_FALSE(RunAndWait({}));
}

TEST(DialogAnswerTest, CutsTrailingFillCharactersAndAppendsSeparators)
{
    EXPECT_EQ(TrimDialogAnswer(std::string("C:/p/a.bin \0\0", 13)), "C:/p/a.bin");
    EXPECT_EQ(TrimDialogAnswer("name(("), "name");
    // Only the opening bracket is treated as fill; a closing one belongs to the name.
    EXPECT_EQ(TrimDialogAnswer("name)"), "name)");
    EXPECT_EQ(WithTrailingSeparator("/tmp/out"), "/tmp/out/");
    // A separator already present is not doubled, so the call can be repeated without harm.
    EXPECT_EQ(WithTrailingSeparator("/tmp/out/"), "/tmp/out/");
}

} // namespace
} // namespace pictavo
