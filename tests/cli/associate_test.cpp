// std
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/pathtext.h"
#include "shell/gpfassociation.h"
#include "shell/keyfile.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;

// Runs the real command line program's associate command and checks exit codes, output and the
// desktop entry it writes. Every run gets data and configuration folders below a temporary root,
// so the tests neither read nor change the associations of the user who runs them. The program's
// own path can be swapped, because the command looks for the window program beside itself.
class AssociateCommand : public ::testing::Test {
protected:
    CliRun cli(const std::vector<std::string>& arguments, const std::filesystem::path& program = kBin / "pictavo-cli")
    {
        return test::RunCliProgram(PathText(program), arguments,
            { { "XDG_DATA_HOME", PathText(root / "data") }, { "XDG_CONFIG_HOME", PathText(root / "config") },
                { "XDG_DATA_DIRS", PathText(root / "system") } });
    }

    static inline const std::filesystem::path kBin = PICTAVO_BIN_DIR;
    test::TempDir root;
};

TEST_F(AssociateCommand, RegistersTheWindowProgramBesideItAndChecks)
{
    CliRun run = cli({ "associate", "--check" });
    // Not being associated is an answer and no failure, so the exit code is 0 either way and a
    // caller has to read the output.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "not associated\n");

    run = cli({ "associate" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    const std::string entry = test::ReadFile(root / "data/applications/pictavo-gpffile.desktop");
    // The entry holds the path with links resolved, so the expected path needs canonical() as
    // well.
    const std::filesystem::path window = std::filesystem::canonical(kBin) / "pictavo";
    EXPECT_EQ(KeyFileValue(entry, "Desktop Entry", "Exec"), ExpectedOpenCommand(window));

    run = cli({ "associate", "--check" });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "associated\n");
}

TEST_F(AssociateCommand, RefusesWhenTheWindowProgramIsMissing)
{
    std::filesystem::create_directories(root / "alone");
    // A copy in a folder of its own has no window program for a neighbour.
    std::filesystem::copy_file(kBin / "pictavo-cli", root / "alone/pictavo-cli");
    const CliRun run = cli({ "associate" }, root / "alone/pictavo-cli");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err, "pictavo-cli associate: the window program is missing: " + PathText(root / "alone/pictavo") + "\n");
    // The refusal comes before anything is written; not even the data folder appears.
    EXPECT_FALSE(std::filesystem::exists(root / "data"));
}

TEST_F(AssociateCommand, TakesNoArguments)
{
    // Exit code 2 stands for wrong usage, apart from the 1 of a failed run.
    EXPECT_EQ(cli({ "associate", "file.gpf" }).exitCode, 2);
    EXPECT_EQ(cli({ "associate", "--json" }).exitCode, 2);
}

} // namespace
} // namespace pictavo
