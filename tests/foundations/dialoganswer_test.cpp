/*
 * Checks the folder prompt against a scripted prompter, which hands out prepared answers and
 * records what it was asked, and the trimming of raw dialog answers.
 */
#include "foundations/dialoganswer.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/scriptedprompter.h"

namespace pictavo {
namespace {

TEST(BrowseForFolderTest, PassesTitleAndFlagsAndReturnsTheAnswer)
{
    test::ScriptedPrompter prompter;
    prompter.folderAnswers = { "/tmp/out" };
    EXPECT_EQ(BrowseForFolder(prompter, "Select folder to save", FolderDialogStyle::WithNewFolderButton), "/tmp/out");
    // The single scripted answer is used up, so this prompt yields an empty text.
    EXPECT_EQ(BrowseForFolder(prompter, "again", FolderDialogStyle::FileSystemFolders), "");
    ASSERT_EQ(prompter.prompts.size(), 2u);
    EXPECT_EQ(prompter.prompts[0].title, "Select folder to save");
    EXPECT_EQ(prompter.prompts[0].flags, 65);
    EXPECT_EQ(prompter.prompts[1].flags, 1);
}

TEST(DialogAnswerTest, CutsTrailingFillCharacters)
{
    // The explicit length of 13 keeps the blank and both zero bytes in the string; a plain literal
    // would end at the first zero.
    EXPECT_EQ(TrimDialogAnswer(std::string("C:/p/a.bin \0\0", 13)), "C:/p/a.bin");
    EXPECT_EQ(TrimDialogAnswer("name(("), "name");
    EXPECT_EQ(TrimDialogAnswer("name)"), "name)");
}

} // namespace
} // namespace pictavo
