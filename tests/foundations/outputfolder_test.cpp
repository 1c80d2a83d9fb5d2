// std
#include <filesystem>
#include <system_error>

#include <gtest/gtest.h>

#include "foundations/outputfolder.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(OutputFolder, PlainFileNamesOnly)
{
    for (const char* name : { "0001A2F0.png", "a b.gpf", "...png", "-1.gpf", ".hidden" })
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char* name : { "", ".", "..", "../x", "a/b", "a\\b", "/abs", "C:x", "x:stream", "a\nb", "tab\t" })
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(OutputFolder, NamesAFileDirectlyInsideTheFolder)
{
    const OutputFolder folder("/data/out/");
    EXPECT_EQ(folder.fileNamed("0012.gpf"), std::filesystem::path("/data/out/0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("../0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("sub/0012.gpf"));
}

TEST(OutputFolder, WritesNewFilesInsideTheFolderOnly)
{
    test::TempDir root;
    std::filesystem::create_directories(root / "out");
    const OutputFolder folder(root / "out");
    EXPECT_TRUE(folder.writeNewFile(root / "out" / "a.bin", "abc"));
    EXPECT_EQ(test::ReadFile(root / "out" / "a.bin"), "abc");
    EXPECT_FALSE(folder.writeNewFile(root / "b.bin", "abc"));
    EXPECT_FALSE(folder.writeNewFile(root / "out" / ".." / "c.bin", "abc"));
    EXPECT_FALSE(std::filesystem::exists(root / "b.bin"));
    EXPECT_FALSE(std::filesystem::exists(root / "c.bin"));
}

TEST(OutputFolder, NeverWritesOverWhatStandsThere)
{
    test::TempDir root;
    std::filesystem::create_directories(root / "out");
    const OutputFolder folder(root / "out");
    test::WriteFile(root / "out" / "old.bin", "old");
    EXPECT_FALSE(folder.writeNewFile(root / "out" / "old.bin", "new"));
    EXPECT_EQ(test::ReadFile(root / "out" / "old.bin"), "old");
    // A dangling link would lead the write outside the folder. Windows lets
    // only privileged users make links, and Wine none at all.
    std::error_code linkError;
    std::filesystem::create_symlink(root / "outside.bin", root / "out" / "link.bin", linkError);
    if (linkError)
        GTEST_SKIP() << "no links on this system: " << linkError.message();
    EXPECT_FALSE(folder.writeNewFile(root / "out" / "link.bin", "new"));
    EXPECT_FALSE(std::filesystem::exists(root / "outside.bin"));
}

} // namespace
} // namespace pictavo
