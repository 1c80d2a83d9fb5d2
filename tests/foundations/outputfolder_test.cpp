// std
#include <filesystem>

#include <gtest/gtest.h>

#include "foundations/outputfolder.h"

namespace pictavo {
namespace {

TEST(OutputFolder, PlainFileNamesOnly)
{
    for (const char* name : { "0001A2F0.png", "a b.gpf", "...png", "-1.gpf", ".hidden", "\xD0\x9A.gpf2" })
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char* name : { "", ".", "..", "../x", "a/b", "a\\b", "/abs", "C:x", "x:stream", "a\nb", "tab\t" })
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(OutputFolder, NamesWindowsCannotStoreAreRefused)
{
    for (const char* name : { "CON", "con.xml", "Nul.gpf", "aux", "PRN.tar.gz", "COM1", "lpt9.txt", "CON .png", "name.",
             "name ", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b" })
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    for (const char* name : { "CONSOLE.gpf", "xcon", "COM10.gpf", "COM0", "LPT", "CON_1.png", "nul-1.xml" })
        EXPECT_TRUE(IsPlainFileName(name)) << name;
}

TEST(OutputFolder, NamesAFileDirectlyInsideTheFolder)
{
    const OutputFolder folder("/data/out/");
    EXPECT_EQ(folder.fileNamed("0012.gpf"), std::filesystem::path("/data/out/0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("../0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("sub/0012.gpf"));
}

} // namespace
} // namespace pictavo
