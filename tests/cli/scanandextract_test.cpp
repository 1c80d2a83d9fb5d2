// std
#include <string>

#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;
using test::RunCli;

// Runs the command line as a user would and checks exit codes, both output streams and the files
// left on disk. Each test writes a small crafted input into its own temporary directory and sends
// the results to an "out" folder below it. The runs of one test share that folder, so their order
// matters: the second scan finds the files of the first.
TEST(ExtractionCli, ScanPrintsTheCountOfFilesWritten)
{
    test::TempDir root;
    const std::string input = PathText(root / "in.bin");
    const std::string out = PathText(root / "out");
    // The length is given because the literal holds zero bytes. The first GIF starts at 2 and the
    // second at 14, which is 0x0E, hence the name checked below.
    test::WriteFile(root / "in.bin", Bytes("..GIF89a-a\x00\x3B..GIF89a-b\x00\x3B", 24));
    CliRun run = RunCli({ "scan", input, "--kind", "gif", "-o", out });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(test::ReadFile(root / "out" / "0000000E.gif"), Bytes("GIF89a-b\x00\x3B", 10));
    // Without --force existing files are kept and not counted.
    run = RunCli({ "scan", input, "--kind", "gif", "-o", out });
    EXPECT_EQ(run.out, "0\n");
    run = RunCli({ "scan", "--force", input, "--kind", "gif", "-o", out });
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(RunCli({ "scan", input, "--kind", "bmp", "-o", out }).exitCode, 2);
    EXPECT_EQ(RunCli({ "scan", input, "-o", out }).exitCode, 2);
    run = RunCli({ "scan", PathText(root / "none.bin"), "--kind", "xml", "-o", out });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "File not found!\n" + PathText(root / "none.bin") + "\n");
}

TEST(ExtractionCli, ExtractVkpPrintsTheFilesWrittenAndReportsSkippedBlocks)
{
    test::TempDir root;
    // The first title names a path and must be skipped without failing the run. In the second
    // block 0000 are the old bytes and 4142 the new ones, "AB".
    test::WriteFile(root / "p.vkp",
        "; ##### PNG Picture ../x #####\r\n00000000: 00 41\r\n"
        "; ##### PNG Picture ok #####\r\n00000000: 0000 4142\r\n");
    const CliRun run = RunCli({ "extract-vkp", PathText(root / "p.vkp"), "-o", PathText(root / "out") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, PathText(root / "out" / "ok.png") + "\n");
    EXPECT_EQ(run.err, "Not a plain file name, block skipped!\n; ##### PNG Picture ../x #####\n");
    EXPECT_EQ(test::ReadFile(root / "out" / "ok.png"), "AB");
}

TEST(ExtractionCli, ExtractGpnPrintsTheFilesWritten)
{
    test::TempDir root;
    // After the 16-byte magic comes the number, low byte first: 2C 01 is 0x012C, so the hex name
    // is 12C.
    test::WriteFile(root / "a.gpn", "GraphicPatchFile" + Bytes("\x2C\x01", 2) + Bytes(14, '\0'));
    const CliRun run
        = RunCli({ "extract-gpn", PathText(root / "a.gpn"), "-o", PathText(root / "out"), "--hex-filename" });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, PathText(root / "out" / "12C.gpf") + "\n");
    EXPECT_EQ(test::ReadFile(root / "out" / "12C.gpf").size(), 32u);
}

} // namespace
} // namespace pictavo
