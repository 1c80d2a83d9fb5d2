// std
#include <filesystem>

#include <gtest/gtest.h>

#include "foundations/outputfolder.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

TEST(OutputFolder, PlainFileNamesOnly)
{
    // Names that come close to a Windows device name but are none. The reserved word must be the
    // whole part before the first dot: COM10, xNUL and nul_ pass, while NUL.tar.gz below fails.
    for (const char* name : { "0001A2F0.png", "a b.gpf", "...png", "-1.gpf", ".hidden", "\xD0\x9A.gpf2", "CONSOLE.png",
             "COM0.png", "COM10.png", "LPT.png", "xNUL.png", "Con1.xml", "nul_.gif" })
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    // Besides separators and dot names, a colon is refused, because on Windows it selects a drive
    // or an alternate stream.
    for (const char* name : { "", ".", "..", "../x", "a/b", "a\\b", "/abs", "C:x", "x:stream", "a\nb", "tab\t" })
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // What Windows cannot store.
    for (const char* name : { "CON", "con.png", "PRN.xml", "Aux.gif", "nul", "NUL.tar.gz", "COM1", "com9.png",
             "LPT1.gif", "lpt9", "name.", "name ", "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b" })
        EXPECT_FALSE(IsPlainFileName(name)) << name;
}

TEST(OutputFolder, NamesAFileDirectlyInsideTheFolder)
{
    // The trailing slash must not be doubled in the joined path. A refused name gives an empty
    // optional.
    const OutputFolder folder("/data/out/");
    EXPECT_EQ(folder.fileNamed("0012.gpf"), std::filesystem::path("/data/out/0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("../0012.gpf"));
    EXPECT_FALSE(folder.fileNamed("sub/0012.gpf"));
}

} // namespace
} // namespace pictavo
