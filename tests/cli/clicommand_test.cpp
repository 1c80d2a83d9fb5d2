// What every command shares: how its ending becomes the exit code, and a
// row named beyond the list.

// std
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "cli/clicommand.h"
#include "foundations/pathtext.h"
#include "support/fullflashbuilder.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;
using test::RunCli;

// A message box the window goes past still fails a script: the result of a
// command carries the stop messages shown on the way, not a notice.
TEST(CliCommandTest, TheExitCodeComesFromTheOutcomeAndTheStopMessagesShown)
{
    struct Case {
        Outcome outcome;
        std::optional<MessageTone> printed;
        int exitCode;
    };
    const Case cases[] = {
        { Outcome::Completed, std::nullopt, 0 },
        { Outcome::Completed, MessageTone::Success, 0 },
        { Outcome::Completed, MessageTone::Notice, 0 },
        { Outcome::Completed, MessageTone::Stop, 1 },
        { Outcome::Cancelled, std::nullopt, 1 },
        { Outcome::Stopped, std::nullopt, 1 },
        { Outcome::Stopped, MessageTone::Stop, 1 },
    };
    for (const Case& c : cases) {
        test::TestProgram program;
        const CommandResult result = program->run([&] {
            if (c.printed)
                program->showMessage("text", {}, *c.printed);
            return CommandResult::of(c.outcome);
        });
        EXPECT_EQ(cli::ExitCode(result), c.exitCode)
            << static_cast<int>(c.outcome) << " " << (c.printed ? static_cast<int>(*c.printed) : -1);
        if (c.printed == MessageTone::Stop)
            EXPECT_EQ(result.problems, (std::vector<Problem> { { "", "text" } }));
        else
            EXPECT_TRUE(result.problems.empty());
    }
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n') + 1);
}

// The position is checked before anything is loaded or written, whichever
// command names it and wherever it stands among the others.
TEST(CliCommandTest, ARowBeyondTheListIsAUsageErrorInEveryCommand)
{
    test::TempDir dir;
    FullflashBuilder builder(FlashKind::SGold);
    builder.entry({ 2, 2, 0x08, 0, 0x200000 }).entry({ 2, 2, 0x08, 0, 0x200010 }).entry({ 2, 2, 0x08, 0, 0x200020 });
    const std::string flash = PathText(builder.write(dir / "flash.bin"));
    const std::string out = PathText(dir / "out");
    const std::string picture = PathText(dir / "unused.gpf2");
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        { { "show", flash, "3" }, "pictavo-cli show: row 3 is beyond the list (3 rows)\n" },
        { { "export", flash, "--format", "bmp", "--entry", "0", "--entry", "7", "-o", out },
            "pictavo-cli export: row 7 is beyond the list (3 rows)\n" },
        { { "patch", flash, "-o", out + "/p.vkp", "--replace", "0=" + picture, "--replace", "9=" + picture },
            "pictavo-cli patch: row 9 is beyond the list (3 rows)\n" },
        { { "rebuild-pit", flash, "--from", PathText(dir.path()), "-o", out, "--replace", "2500=" + picture },
            "pictavo-cli rebuild-pit: row 2500 is beyond the list (3 rows)\n" },
    };
    for (const Case& c : cases) {
        const test::CliRun run = RunCli(c.arguments, PathText(dir.path()));
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(FirstLine(run.err), c.message);
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_TRUE(!std::filesystem::exists(out) || std::filesystem::is_empty(out)) << c.message;
    }
}

} // namespace
} // namespace pictavo
