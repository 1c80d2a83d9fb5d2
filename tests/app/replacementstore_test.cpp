// std
#include <filesystem>
#include <set>

// GoogleTest
#include <gtest/gtest.h>

#include "app/replacementstore.h"
#include "foundations/fileinfo.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(ReplacementStore, DiscardTakesTheFileWithTheMark)
{
    const test::TempDir folder;
    ReplacementStore store(TemporaryFolder(folder.path(), {}));
    test::WriteFile(folder / "0003.gpf2", "three");
    test::WriteFile(folder / "0007.gpf2", "seven");
    store.mark(3);
    store.mark(7);
    EXPECT_EQ(store.picture(3), Bytes("three"));
    store.discard(3);
    EXPECT_EQ(store.marks(), (std::set<int> { 7 }));
    EXPECT_TRUE(FileMissing(folder / "0003.gpf2"));
    EXPECT_EQ(store.picture(3), std::nullopt);
    EXPECT_EQ(store.picture(7), Bytes("seven"));
    store.discard(7);
    EXPECT_FALSE(store.anyMarked());
}

// A shorter table keeps the marks of the entries it has; the numbers past
// its end go, so no mark stands on an entry the list does not show.
TEST(ReplacementStore, KeptMarksEndWithTheTable)
{
    ReplacementStore store(TemporaryFolder(std::nullopt, {}));
    store.keepMarks({ 0, 4, 5, 9 }, 5);
    EXPECT_EQ(store.marks(), (std::set<int> { 0, 4 }));
    EXPECT_TRUE(store.marked(4));
    EXPECT_FALSE(store.marked(5));
    store.keepMarks(store.marks(), 0);
    EXPECT_FALSE(store.anyMarked());
}

TEST(ReplacementStore, WithoutAFolderMarksStandButNoFileDoes)
{
    ReplacementStore store(TemporaryFolder(std::nullopt, {}));
    store.mark(2);
    EXPECT_TRUE(store.marked(2));
    EXPECT_EQ(store.pictureFile(2), std::nullopt);
    EXPECT_EQ(store.picture(2), std::nullopt);
    store.discard(2);
    EXPECT_FALSE(store.anyMarked());
    store.mark(1);
    store.forgetMarks();
    EXPECT_FALSE(store.marked(1));
}

} // namespace
} // namespace pictavo
