/*
 * Checks that output reaches its target whole or not at all. A writer gathers appended bytes in a
 * sibling of the target, and commit puts that sibling in the target's place; a writer destroyed
 * without a commit takes its sibling with it. The one-call function gives the same guarantees and
 * can also be told which files are inputs and must not be replaced. Most tests therefore look at
 * three things: the returned status, the target's content and the names left in the folder.
 */
#include "foundations/filewriter.h"

// std
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "foundations/pathtext.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

// Every name in the folder, so a test sees that no sibling was left behind.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(PathText(entry.path().filename()));
    // Directory iteration has no fixed order, so the names are sorted to make them comparable with
    // a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileWriter, WritesANewFileAndReplacesAnOldOne)
{
    test::TempDir dir;
    EXPECT_EQ(WriteFileSafely(dir / "a.bin", "new"), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(dir / "a.bin"), "new");
    EXPECT_EQ(WriteFileSafely(dir / "a.bin", Bytes("\0\xFF", 2)), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(dir / "a.bin"), Bytes("\0\xFF", 2));
    EXPECT_EQ(WriteFileSafely(dir / "empty.bin", ""), WriteStatus::Written);
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.bin"), 0u);
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string> { "a.bin", "empty.bin" }));
    // The missing parent folder is not created on the way; the write fails.
    EXPECT_EQ(WriteFileSafely(dir / "missing" / "a.bin", "new"), WriteStatus::Failed);
}

// CR LF, a lone LF, a lone CR and Ctrl-Z: a file opened in text mode on
// Windows would change or cut all of them.
TEST(FileWriter, WritesTheBytesAsTheyStandUnderACyrillicName)
{
    test::TempDir dir;
    const Bytes lines = "line 1\r\nline 2\nline 3\r\x1A end";
    EXPECT_EQ(WriteFileSafely(dir.path() / TextPath("картинка.gpf2"), lines), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(dir.path() / TextPath("картинка.gpf2")), lines);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "картинка.gpf2" });
}

#ifndef _WIN32
TEST(FileWriter, ANewFileGetsTheUsualModeAndAReplacedOneKeepsItsOwn)
{
    test::TempDir dir;
    // The mode of a new file depends on the process-wide mask. With 022 the usual 0666 becomes
    // 0644, whatever mask the test was started with.
    const mode_t old = ::umask(022);
    EXPECT_EQ(WriteFileSafely(dir / "new.bin", "x"), WriteStatus::Written);
    test::WriteFile(dir / "private.bin", "old");
    std::filesystem::permissions(
        dir / "private.bin", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(WriteFileSafely(dir / "private.bin", "new"), WriteStatus::Written);
    ::umask(old);
    EXPECT_EQ(std::filesystem::status(dir / "new.bin").permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read
            | std::filesystem::perms::others_read);
    EXPECT_EQ(std::filesystem::status(dir / "private.bin").permissions(),
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileWriter, ALinkInTheWayIsReplacedItselfNeverItsTarget)
{
    test::TempDir dir;
    test::WriteFile(dir / "elsewhere.bin", "keep");
    std::filesystem::create_symlink(dir / "elsewhere.bin", dir / "link.bin");
    std::filesystem::create_symlink(dir / "nowhere.bin", dir / "dangling.bin");
    EXPECT_TRUE(OccupiedByFile(dir / "link.bin"));
    // The check has to look at the link itself: following a dangling link would find nothing and
    // call the name free.
    EXPECT_TRUE(OccupiedByFile(dir / "dangling.bin"));
    EXPECT_EQ(WriteFileSafely(dir / "link.bin", "new"), WriteStatus::Written);
    EXPECT_EQ(WriteFileSafely(dir / "dangling.bin", "new"), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(dir / "elsewhere.bin"), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere.bin"));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.bin"));
    EXPECT_EQ(test::ReadFile(dir / "link.bin"), "new");
    EXPECT_EQ(test::ReadFile(dir / "dangling.bin"), "new");
}

#endif

TEST(FileWriter, AFolderOrFifoInTheWayIsRefusedAndLeftAlone)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir / "folder.bin");
    test::WriteFile(dir / "folder.bin" / "inside", "keep");
    std::vector<std::string> inTheWay = { "folder.bin" };
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "fifo.bin").c_str(), 0600), 0);
    // Goes in front because the list is later compared with sorted names, and "fifo.bin" sorts
    // before "folder.bin".
    inTheWay.insert(inTheWay.begin(), "fifo.bin");
#endif
    for (const std::string& name : inTheWay) {
        EXPECT_FALSE(OccupiedByFile(dir / name)) << name;
        EXPECT_EQ(WriteFileSafely(dir / name, "new"), WriteStatus::NotAFile) << name;
    }
    EXPECT_EQ(test::ReadFile(dir / "folder.bin" / "inside"), "keep");
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.bin"));
#endif
    EXPECT_EQ(Names(dir.path()), inTheWay);
}

TEST(FileWriter, AnInputOfTheCommandIsNeverReplacedNotEvenThroughALink)
{
    test::TempDir dir;
    test::WriteFile(dir / "flash.bin", "flash");
    // The identity is taken while the file exists, since the optional is dereferenced unchecked.
    const std::vector<FileIdentity> inputs { *IdentityOf(dir / "flash.bin") };
    EXPECT_EQ(WriteFileSafely(dir / "flash.bin", "new", inputs), WriteStatus::IsAnInput);
#ifdef _WIN32
    // Windows names a file in any case.
    EXPECT_EQ(WriteFileSafely(dir / "FLASH.BIN", "new", inputs), WriteStatus::IsAnInput);
#else
    std::filesystem::create_symlink(dir / "flash.bin", dir / "out.bin");
    // An ordinary link would be replaced, but this one leads to an input, so the comparison must
    // follow it and refuse before touching the link.
    EXPECT_EQ(WriteFileSafely(dir / "out.bin", "new", inputs), WriteStatus::IsAnInput);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "out.bin"));
#endif
    EXPECT_EQ(test::ReadFile(dir / "flash.bin"), "flash");
    EXPECT_EQ(WriteFileSafely(dir / "other.bin", "new", inputs), WriteStatus::Written);
}

#ifndef _WIN32
TEST(FileWriter, AFolderWithoutWritePermissionFailsAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    test::TempDir dir;
    test::WriteFile(dir / "old.bin", "old");
    // Without write permission on the folder no sibling can be created. The old file itself stays
    // writable, so the failure also shows that the writer does not fall back to overwriting it in
    // place.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const WriteStatus status = WriteFileSafely(dir / "old.bin", "new");
    // Restored before the expectations, so that the folder can be cleaned up whatever they find.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(status, WriteStatus::Failed);
    EXPECT_EQ(test::ReadFile(dir / "old.bin"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "old.bin" });
}

// A file size limit fails the write the way a full disk does: part of the
// content is written, then the rest is refused.
TEST(FileWriter, AWriteCutShortLeavesNeitherAPartialFileNorADamagedOldOne)
{
    test::TempDir dir;
    test::WriteFile(dir / "old.bin", "old");
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default this signal ends the process when the limit is passed; ignored, it lets the write
    // return an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Only the soft limit is lowered. The hard limit stays, so an unprivileged process may raise
    // the soft one again afterwards.
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    FileWriter writer(dir / "old.bin");
    const bool first = writer.append(Bytes(600, 'a'));
    // The first 600 bytes fit under the limit of 1000, but 1200 in total do not.
    const bool second = writer.append(Bytes(600, 'b'));
    const WriteStatus status = writer.commit();
    ::setrlimit(RLIMIT_FSIZE, &before);
    // Limit and handler apply to the whole process, so both are put back before any expectation
    // can report something.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(status, WriteStatus::Failed);
    EXPECT_EQ(test::ReadFile(dir / "old.bin"), "old");
    // The writer is still alive here, so the partial sibling must be gone by the end of commit and
    // not just after destruction.
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "old.bin" });
}

#endif

TEST(FileWriter, AWriterNeverCommittedLeavesNothing)
{
    test::TempDir dir;
    {
        FileWriter writer(dir / "a.bin");
        EXPECT_TRUE(writer.append("half"));
    }
    EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(FileWriter, ReadBackShowsTheNewContentWhileTheTargetIsStillTheOldFile)
{
    test::TempDir dir;
    test::WriteFile(dir / "a.vkp", "old");
    {
        FileWriter writer(dir / "a.vkp");
        EXPECT_TRUE(writer.append(Bytes("new\0\xFF", 5)));
        const std::optional<FileReader> written = writer.readBack();
        ASSERT_TRUE(written.has_value());
        ASSERT_EQ(written->size(), 5);
        std::array<std::uint8_t, 5> back {};
        EXPECT_EQ(written->readAt(0, back), 5u);
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(back.data()), back.size()), Bytes("new\0\xFF", 5));
        EXPECT_EQ(test::ReadFile(dir / "a.vkp"), "old");
        // Two names at this point: the untouched target and the sibling holding the new content.
        EXPECT_EQ(Names(dir.path()).size(), 2u);
    }
    EXPECT_EQ(test::ReadFile(dir / "a.vkp"), "old");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "a.vkp" });

    FileWriter writer(dir / "a.vkp");
    EXPECT_TRUE(writer.append("new"));
    EXPECT_TRUE(writer.readBack().has_value());
    // Reading back closes the content: what was checked is what gets committed. The refused append
    // does not spoil the writer, so the commit still succeeds with "new" alone.
    EXPECT_FALSE(writer.append("more"));
    EXPECT_EQ(writer.commit(), WriteStatus::Written);
    EXPECT_EQ(test::ReadFile(dir / "a.vkp"), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string> { "a.vkp" });
}

TEST(FileWriter, ReadBackAfterAFailureGivesNothingAndLeavesNothing)
{
    test::TempDir dir;
    test::WriteFile(dir / "old.bin", "old");
    std::filesystem::create_directory(dir / "folder");
    FileWriter refused(dir / "folder");
    EXPECT_FALSE(refused.readBack().has_value());
    // A target refused from the start keeps its own status through to commit, while a write that
    // broke off reports Failed.
    EXPECT_EQ(refused.commit(), WriteStatus::NotAFile);

#ifndef _WIN32
    rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    FileWriter cut(dir / "old.bin");
    // One append of 1200 bytes crosses the limit by itself, so the failure does not depend on an
    // earlier successful append.
    const bool appended = cut.append(Bytes(1200, 'a'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(appended);
    EXPECT_FALSE(cut.readBack().has_value());
    EXPECT_EQ(cut.commit(), WriteStatus::Failed);
    EXPECT_EQ(test::ReadFile(dir / "old.bin"), "old");
#endif
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string> { "folder", "old.bin" }));
}

} // namespace
} // namespace pictavo
