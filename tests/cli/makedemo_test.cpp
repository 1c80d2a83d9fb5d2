// std
#include <algorithm>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;
using test::RunCli;
using test::TempDir;

// Checks make-demo by reading its file back with the program's own list and show, and covers its
// refusals: an existing file without --force exits 1, an unknown platform exits 2. CountLines
// counts newlines, so a last line without one is not counted.
int CountLines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The parameter is the value handed to --platform.
class MakeDemo : public testing::TestWithParam<std::string> { };

TEST_P(MakeDemo, WritesAFlashWhoseEveryRowShows)
{
    TempDir dir;
    const std::string path = PathText(dir / "demo.bin");
    const CliRun made = RunCli({ "make-demo", path, "--platform", GetParam() });
    // The later steps read this file, so a failure must end the test here.
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const CliRun listed = RunCli({ "list", path });
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The header line of list is no row.
    const int rows = CountLines(listed.out) - 1;
    EXPECT_GE(rows, 30);
    for (int n = 0; n < rows; ++n) {
        const CliRun shown = RunCli({ "show", path, std::to_string(n) });
        EXPECT_EQ(shown.exitCode, 0) << n << ": " << shown.err;
        EXPECT_EQ(CountLines(shown.out), 1) << n;
        // Eight characters are the four-digit number and " :: ", so row 7 gives "0007 :: " and row
        // 12 "0012 :: ". The padding is right for numbers below 100.
        EXPECT_EQ(shown.out.substr(0, 8), (n < 10 ? "000" : "00") + std::to_string(n) + " :: ") << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, MakeDemo, testing::Values("sgold", "newsgold", "e71"));

TEST(MakeDemoCli, KeepsAnExistingFileWithoutForce)
{
    TempDir dir;
    test::WriteFile(dir / "demo.bin", "mine");
    const CliRun run = RunCli({ "make-demo", PathText(dir / "demo.bin") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(test::ReadFile(dir / "demo.bin"), "mine");
    EXPECT_EQ(RunCli({ "make-demo", PathText(dir / "demo.bin"), "--force" }).exitCode, 0);
    // The size of 4 MiB shows that --force replaced the four bytes of "mine".
    EXPECT_EQ(test::ReadFile(dir / "demo.bin").size(), 4u * 1024 * 1024);
}

TEST(MakeDemoCli, UnknownPlatformIsAUsageError)
{
    TempDir dir;
    const CliRun run = RunCli({ "make-demo", PathText(dir / "demo.bin"), "--platform", "x65" });
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("unknown platform: x65"), std::string::npos);
}

} // namespace
} // namespace pictavo
