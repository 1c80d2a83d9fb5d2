#include "foundations/filewriter.h"

// std
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(PathText(entry.path().filename()));
    return names;
}

// CR LF, a lone LF, a lone CR and Ctrl-Z: a file opened in text mode on
// Windows would change or cut all of them.
const Bytes kTextLines = "line 1\r\nline 2\nline 3\r\x1A end";

TEST(FileWriterTest, WritesTheBytesAsTheyStandUnderACyrillicName)
{
    test::TempDir root;
    const std::filesystem::path target = root.path() / TextPath("картинка.gpf2");
    EXPECT_EQ(WriteFileSafely(target, kTextLines), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(target), kTextLines);
    EXPECT_EQ(NamesIn(root.path()), std::vector<std::string> { "картинка.gpf2" });
}

TEST(FileWriterTest, ReplacesAnOldFileAndLeavesNothingBeside)
{
    test::TempDir root;
    const std::filesystem::path target = root.path() / "Pictavo.ini";
    test::WriteFile(target, "an older and longer content\r\n");
    FileWriter writer(target);
    EXPECT_TRUE(writer.append("nConvert=\r\n"));
    EXPECT_TRUE(writer.append("Language=\r\n"));
    EXPECT_EQ(writer.commit(), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(target), "nConvert=\r\nLanguage=\r\n");
    EXPECT_EQ(NamesIn(root.path()), std::vector<std::string> { "Pictavo.ini" });
}

TEST(FileWriterTest, LeavesAFolderInTheWayAsItWas)
{
    test::TempDir root;
    std::filesystem::create_directories(root / "out.vkp" / "inside");
    EXPECT_EQ(WriteFileSafely(root / "out.vkp", "patch"), WriteStatus::NotAFile);
    EXPECT_TRUE(std::filesystem::is_directory(root / "out.vkp" / "inside"));
    EXPECT_EQ(NamesIn(root.path()), std::vector<std::string> { "out.vkp" });
}

TEST(FileWriterTest, NeverWritesOverTheFileItReads)
{
    test::TempDir root;
    const std::filesystem::path input = root.path() / TextPath("прошивка.bin");
    test::WriteFile(input, "flash");
    const std::optional<FileIdentity> identity = IdentityOf(input);
    ASSERT_TRUE(identity);
    const FileIdentity inputs[] = { *identity };
    EXPECT_EQ(WriteFileSafely(input, "other", inputs), WriteStatus::IsAnInput);
    EXPECT_EQ(test::ReadFile(input), "flash");
}

} // namespace
} // namespace pictavo
