/*
 * Checks how a base for temporary files is chosen from the environment, how a private folder for
 * the process is made inside a base, and how TemporaryFolder puts that off until first use. The
 * base tests change TMP and TMPDIR and lay out real folders with set permissions, since owner and
 * mode decide what is accepted. The removal test needs a process that dies from a signal, so it
 * runs in a forked child and the parent looks at what is left.
 */
#include "foundations/tempfolder.h"

// std
#include <csignal>
#include <filesystem>
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundations/filewriter.h"
#include "support/environmentguard.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

std::filesystem::perms PermissionsOf(const std::filesystem::path& path)
{
    // symlink_status does not follow links, so a link standing in for the folder would not pass
    // with its target's mode.
    return std::filesystem::symlink_status(path).permissions();
}

class TemporaryBaseTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the guard already exists when the variable
    // is cleared.
    TemporaryBaseTest() { test::EnvironmentGuard::set("XDG_RUNTIME_DIR", std::nullopt); }

    test::EnvironmentGuard guard { { "TMP", "TMPDIR", "XDG_RUNTIME_DIR" } };
    test::TempDir dir;
};

TEST_F(TemporaryBaseTest, TmpIsUsedWhenItIsAFolderOfThisUserThatOthersCannotWrite)
{
    std::filesystem::create_directory(dir / "tmp");
    // The mode is set explicitly because the one create_directory gives depends on the umask. 0755
    // lets others read and enter but not write.
    std::filesystem::permissions(dir / "tmp", std::filesystem::perms(0755));
    test::EnvironmentGuard::set("TMP", (dir / "tmp").string());
    const TemporaryBase base = ChooseTemporaryBase();
    EXPECT_EQ(base.path, dir / "tmp");
    EXPECT_TRUE(base.usable);
}

TEST_F(TemporaryBaseTest, OtherwiseAPrivateFolderOfThisUserInsideTmpdir)
{
    const std::string ownFolder = "pictavo-" + std::to_string(::geteuid());
    std::filesystem::create_directory(dir / "shared");
    // 01777 is the usual mode of a shared /tmp: everybody may write, and the sticky bit does not
    // make the folder acceptable as TMP.
    std::filesystem::permissions(dir / "shared", std::filesystem::perms(01777));
    std::filesystem::create_symlink(dir / "shared", dir / "link");
    test::EnvironmentGuard::set("TMPDIR", dir.path().string());
    // Three unsuitable values of TMP: a folder others can write to, a link to it, and a path that
    // does not exist. All fall back to the same folder under TMPDIR, so the later rounds also show
    // that the folder is accepted when it already exists.
    for (const std::string& tmp : { (dir / "shared").string(), (dir / "link").string(), (dir / "absent").string() }) {
        test::EnvironmentGuard::set("TMP", tmp);
        const TemporaryBase base = ChooseTemporaryBase();
        EXPECT_EQ(base.path, dir / ownFolder) << tmp;
        EXPECT_TRUE(base.usable) << tmp;
    }
    EXPECT_EQ(PermissionsOf(dir / ownFolder), std::filesystem::perms::owner_all);
}

TEST_F(TemporaryBaseTest, AMissingTmpdirLeavesNoBaseAndSaysWhichWasTried)
{
    test::EnvironmentGuard::set("TMP", std::nullopt);
    test::EnvironmentGuard::set("TMPDIR", (dir / "absent").string());
    const TemporaryBase base = ChooseTemporaryBase();
    // The path is filled in even though the base is unusable, so that a caller can name the place
    // that was tried.
    EXPECT_EQ(base.path, dir / "absent" / ("pictavo-" + std::to_string(::geteuid())));
    EXPECT_FALSE(base.usable);
}

TEST_F(TemporaryBaseTest, APrivateFolderThatOthersCanEnterIsNotUsed)
{
    const std::filesystem::path own = dir / ("pictavo-" + std::to_string(::geteuid()));
    std::filesystem::create_directory(own);
    // 0755 is good enough for a folder named by TMP, but the private folder must be closed to
    // others altogether, so the same mode is refused here.
    std::filesystem::permissions(own, std::filesystem::perms(0755));
    test::EnvironmentGuard::set("TMP", std::nullopt);
    test::EnvironmentGuard::set("TMPDIR", dir.path().string());
    EXPECT_FALSE(ChooseTemporaryBase().usable);
}

TEST(ProcessFolder, EachCallMakesAFreshPrivateFolderNamedForThisProcess)
{
    test::TempDir dir;
    const std::optional<std::filesystem::path> first = MakeProcessFolder(dir.path());
    const std::optional<std::filesystem::path> second = MakeProcessFolder(dir.path());
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    const std::string prefix = "pictavo-" + std::to_string(::getpid()) + "-";
    EXPECT_EQ(first->filename().string().rfind(prefix, 0), 0u);
    // The name is the prefix with the process id and then 16 more characters, which keep two calls
    // of one process apart.
    EXPECT_EQ(first->filename().string().size(), prefix.size() + 16);
    EXPECT_EQ(PermissionsOf(*first), std::filesystem::perms::owner_all);
    EXPECT_FALSE(MakeProcessFolder(dir / "absent"));
}

bool IsEmptyFolder(const std::filesystem::path& folder)
{
    return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

// This process's folder is made only when something asks for it to write
// there, and an interrupt then takes it away. The folder is the process's
// own, once for its whole life, so a child process makes it.
TEST(ProcessFolder, MadeOnFirstUseAndRemovedAtAnInterrupt)
{
    const test::TempDir dir;
    std::filesystem::create_directories(dir / "tmp");
    std::filesystem::permissions(dir / "tmp", std::filesystem::perms::owner_all);
    // The child leaves through _exit or the signal, so its copy of dir is not destroyed and cannot
    // remove the folder the parent still has to inspect. Exit codes 3 to 6 tell which step went
    // wrong.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMP", (dir / "tmp").c_str(), 1);
        const TemporaryFolder temporary;
        // Construction alone must settle the base but leave no folder behind in it.
        if (temporary.base() != dir / "tmp" || temporary.madeFolder() || !IsEmptyFolder(dir / "tmp"))
            ::_exit(3);
        const std::optional<std::filesystem::path> folder = temporary.folder();
        if (!folder || folder->parent_path() != dir / "tmp" || temporary.madeFolder() != folder
            || ThisProcessTemporaryFolderIfMade() != folder)
            ::_exit(4);
        // A file inside makes the cleanup remove a folder that is not empty.
        if (WriteFileSafely(*folder / "0001.gpf2", "work") != WriteStatus::Written)
            ::_exit(5);
        ::raise(SIGTERM);
        ::_exit(6);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die from SIGTERM itself, not exit normally after the cleanup, so that its
    // parent sees the real cause of death.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_TRUE(IsEmptyFolder(dir / "tmp"));
}

TEST(TemporaryFolder, AGivenFolderIsUsedAsItIs)
{
    const TemporaryFolder given("/work/tmp", "/work");
    EXPECT_EQ(given.folder(), std::filesystem::path("/work/tmp"));
    EXPECT_EQ(given.madeFolder(), std::filesystem::path("/work/tmp"));
    EXPECT_EQ(given.base(), std::filesystem::path("/work"));
    // Without a folder the base is still reported, as with an unusable base above.
    const TemporaryFolder none(std::nullopt, "/missing/pictavo-1000");
    EXPECT_EQ(none.folder(), std::nullopt);
    EXPECT_EQ(none.madeFolder(), std::nullopt);
    EXPECT_EQ(none.base(), std::filesystem::path("/missing/pictavo-1000"));
}

} // namespace
} // namespace pictavo
