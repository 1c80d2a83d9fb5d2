// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/recentfiles.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// The visible recent entries, top first.
std::vector<std::string> Entries(const Program& program)
{
    std::vector<std::string> shown;
    // Entries count from 1, and an empty one is left out, so a shorter list gives a shorter vector
    // instead of blank strings.
    for (int index = 1; index <= 3; ++index)
        if (program.settings.recentFiles.entry(index).has_value())
            shown.push_back(program.settings.recentFiles.entry(index).value_or(""));
    return shown;
}

// One case: the paths in the order they are opened, and the list expected afterwards, newest
// first. The name becomes part of the test's name, so it must be unique and hold just letters,
// digits or underscores.
struct Sequence {
    const char* name;
    std::vector<std::string> opened;
    std::vector<std::string> expected;
};

class RecentFilesTest : public ::testing::TestWithParam<Sequence> { };

TEST_P(RecentFilesTest, KeepsTheThreeNewestFullflashes)
{
    TestProgram t;
    t->paths.configFile = t.root / "Pictavo.ini";
    for (const std::string& path : GetParam().opened)
        AddRecentFile(*t, path);
    EXPECT_EQ(Entries(*t), GetParam().expected);
}

// After A, B, C the list is C, B, A; opening B again leaves B, C, and A is gone. In the last case
// "/f/bc.bin" begins with the newest entry "/f/b", so it counts as that entry and the list stays.
INSTANTIATE_TEST_SUITE_P(Sequences, RecentFilesTest,
    ::testing::Values(Sequence { "ThreeInTurn", { "A", "B", "C" }, { "C", "B", "A" } },
        Sequence { "ThirdBackToTop", { "A", "B", "C", "A" }, { "A", "C", "B" } },
        Sequence { "SecondOfThreeDropsTheThird", { "A", "B", "C", "B" }, { "B", "C" } },
        Sequence { "SecondOfTwoSwaps", { "A", "B", "A" }, { "A", "B" } },
        Sequence { "NewestAgainChangesNothing", { "A", "B", "B" }, { "B", "A" } },
        Sequence { "NewPushesTheOldestOut", { "A", "B", "C", "D" }, { "D", "C", "B" } },
        Sequence { "LongerPathStartingWithTheNewestCounts", { "/f/a", "/f/b", "/f/bc.bin" }, { "/f/b", "/f/a" } }),
    [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST(RecentFiles, EachOpeningAppendsTheEntriesAgain)
{
    TestProgram t;
    t->paths.configFile = t.root / "Pictavo.ini";
    AddRecentFile(*t, "/x.bin");
    AddRecentFile(*t, "/x.bin");
    // The second opening adds its line after the first one's instead of rewriting the file.
    EXPECT_EQ(ReadFile(t.root / "Pictavo.ini"), "MRU1=/x.bin\r\nMRU1=/x.bin\r\n");
}

} // namespace
} // namespace pictavo::test
