/*
 * Checks the key lists of the text catalogue and the messages composed from it. The tests first
 * look for clashes among the keys, then compose dialog titles and messages from an empty
 * catalogue, from one with a single replaced text and from one with eight texts set. A composition
 * takes the catalogue as an argument and falls back to a built-in English text for a key that was
 * not set. Each test uses its own catalogue, so their order does not matter.
 */
#include "settings/catalogue.h"

// std
#include <set>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(CatalogueTest, EveryKeyIsListedOnceAndNoKeyBeginsAnother)
{
    // The set drops duplicates, so the sizes agree only if no message key is listed twice. Both
    // calls must refer to the same container, because their iterators form one range.
    std::set<std::string> messages(MessageKeys().begin(), MessageKeys().end());
    EXPECT_EQ(messages.size(), MessageKeys().size());
    std::set<std::string> keys = messages;
    keys.insert(CaptionKeys().begin(), CaptionKeys().end());
    for (const std::string& key : keys) {
        for (const std::string& other : keys) {
            if (key != other) {
                // rfind() with position 0 can match only at the start: "ab" searched for "a" gives
                // 0, while "ba" gives npos. The inner loop covers the whole set, so a pair is
                // tried in both directions.
                EXPECT_NE(other.rfind(key, 0), 0u) << key << " begins " << other;
            }
        }
    }
}

TEST(CatalogueTest, CompositionsWithoutALanguageFileUseTheEnglishTexts)
{
    const Catalogue empty;
    EXPECT_EQ(OpenDialogTitle(empty, "File"), "Select File to open");
    EXPECT_EQ(SaveDialogTitle(empty, "File"), "Select File to save");
    EXPECT_EQ(FolderDialogTitle(empty), "Select folder to save");
    EXPECT_EQ(MissingFileMessage(empty, "/x/a.bin"), "File not found!\r/x/a.bin");
    EXPECT_EQ(OverwriteQuestionFor(empty, "/x/a.bmp").text, "/x/a.bmp\rReplace it?");
    EXPECT_EQ(OverwriteQuestionFor(empty, "/x/a.bmp").title, "File already exists!");
    EXPECT_EQ(SuccessMessage(empty), "Done successfully");
    EXPECT_EQ(CutShortMessage(empty, "/x/a.gpf2"), "The file is cut short\r/x/a.gpf2");
}

TEST(CatalogueTest, TheReadAndWriteFailuresHaveBuiltInTextsALanguageFileReplaces)
{
    Catalogue catalogue;
    EXPECT_EQ(CantWriteMessage(catalogue, "/x/a.bmp"), "Can't write\r/x/a.bmp");
    EXPECT_EQ(CantReadMessage(catalogue, "/x/a.bin"), "Can't read\r/x/a.bin");
    // The replaced text changes the first line only; the break and the path are still added by the
    // composition.
    catalogue.set("str_CantWr", "Не удалось записать");
    EXPECT_EQ(CantWriteMessage(catalogue, "/x/a.bmp"), "Не удалось записать\r/x/a.bmp");
}

TEST(CatalogueTest, CompositionsUseTheCurrentTexts)
{
    Catalogue catalogue;
    // The texts are stored without end marks: "Replace it" comes out as "Replace it?" and "File
    // exists" as "File exists!".
    for (const auto& [key, text] :
        std::vector<std::pair<std::string, std::string>> { { "str_PlSel", "Select" }, { "str_4open", "to open" },
            { "str_4save", "to save" }, { "str_cFold", "folder" }, { "str_fnExi", "File not found" },
            { "str_fChan", "Replace it" }, { "str_faExi", "File exists" }, { "str_Succes", "Done" } })
        catalogue.set(key, text);
    EXPECT_EQ(OpenDialogTitle(catalogue, "Datei"), "Select Datei to open");
    EXPECT_EQ(SaveDialogTitle(catalogue, "File"), "Select File to save");
    EXPECT_EQ(FolderDialogTitle(catalogue), "Select folder to save");
    EXPECT_EQ(MissingFileMessage(catalogue, "/x/a.bin"), "File not found!\r/x/a.bin");
    const OverwriteQuestion question = OverwriteQuestionFor(catalogue, "/x/a.bmp");
    EXPECT_EQ(question.text, "/x/a.bmp\rReplace it?");
    EXPECT_EQ(question.title, "File exists!");
    EXPECT_EQ(SuccessMessage(catalogue), "Done");
    EXPECT_EQ(catalogue.text("str_unknown"), "");
}

} // namespace
} // namespace pictavo
