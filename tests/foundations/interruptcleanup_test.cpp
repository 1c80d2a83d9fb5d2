#include "foundations/interruptcleanup.h"

// std
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "foundations/filewriter.h"
#include "foundations/hextext.h"
#include "foundations/tempfolder.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct Interrupt {
    const char* name;
    int signal;
    bool ignoredBefore; // the process was started with the signal ignored
};

// A child process writes a file halfway, fills its temporary folder and is
// interrupted by the signal; what it leaves is looked at from outside.
class InterruptedWrite : public ::testing::TestWithParam<Interrupt> { };

TEST_P(InterruptedWrite, LeavesNeitherThePartNorTheTemporaryFolder)
{
    const Interrupt& c = GetParam();
    const test::TempDir dir;
    std::filesystem::create_directories(dir / "out");
    std::filesystem::create_directories(dir / "tmp");
    std::filesystem::permissions(dir / "tmp", std::filesystem::perms::owner_all);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (c.ignoredBefore)
            std::signal(c.signal, SIG_IGN);
        ::setenv("TMP", (dir / "tmp").c_str(), 1);
        const auto& temporary = ThisProcessTemporaryFolder();
        if (!temporary.folder || WriteFileSafely(*temporary.folder / "PNGtemp.bmp", "work") != WriteStatus::Written)
            ::_exit(3);
        FileWriter writer(dir / "out" / "flash.bin");
        writer.append("half of it");
        ::raise(c.signal);
        ::_exit(7); // only where the signal is ignored
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.ignoredBefore) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 7);
        // Ended by _exit, which runs no clean-up: both are still there.
        EXPECT_EQ(NamesIn(dir / "out").size(), 1u);
        EXPECT_EQ(NamesIn(dir / "tmp").size(), 1u);
        return;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_EQ(NamesIn(dir / "out"), std::vector<std::string> {});
    EXPECT_EQ(NamesIn(dir / "tmp"), std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite,
    ::testing::Values(Interrupt { "Sigint", SIGINT, false }, Interrupt { "Sigterm", SIGTERM, false },
        Interrupt { "IgnoredSigterm", SIGTERM, true }),
    [](const ::testing::TestParamInfo<Interrupt>& info) { return std::string(info.param.name); });

// Only parts of the writer's own pattern whose process has ended go.
TEST(PartsOfEndedProcesses, AreRemovedAndNothingElse)
{
    const test::TempDir dir;
    // No process has an id this large; this one runs.
    const std::string ended = ".flash.bin.7FFFFFFF-0123456789ABCDEF.part";
    const std::string running
        = ".flash.bin." + HexText(static_cast<std::uint64_t>(::getpid()), 8) + "-0123456789ABCDEF.part";
    const std::vector<std::string> kept { running, "flash.bin", ".flash.bin.7FFFFFFF-0123456789abcdef.part",
        ".flash.bin.7FFFFFFF-0123.part", ".flash.bin.0123456789ABCDEF.part", ".7FFFFFFF-0123456789ABCDEF.part",
        "x.flash.bin.7FFFFFFF-0123456789ABCDEF.part" };
    test::WriteFile(dir / ended, "part");
    for (const std::string& name : kept)
        test::WriteFile(dir / name, "keep");
    std::filesystem::create_directories(dir / ".folder.bin.7FFFFFFF-0123456789ABCDEF.part");
    RemovePartsOfEndedProcesses(dir.path());
    EXPECT_FALSE(std::filesystem::exists(dir / ended));
    for (const std::string& name : kept)
        EXPECT_EQ(test::ReadFile(dir / name), "keep") << name;
    EXPECT_TRUE(std::filesystem::is_directory(dir / ".folder.bin.7FFFFFFF-0123456789ABCDEF.part"));
}

} // namespace
} // namespace pictavo
