// std
#include <cstdlib>
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "foundations/pathtext.h"
#include "foundations/tempfolder.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

// The command line reads and writes no configuration, so it never tries
// whether it could write beside the program: a link of the name such a try
// would write over stays as it was.
TEST(CommandLineProgramPaths, NoConfigurationAndNothingWritten)
{
    const test::TempDir dir;
    const std::filesystem::path program = dir / "bin";
    std::filesystem::create_directories(program);
    const std::filesystem::path probe = program / ".pictavo-write-probe";
    std::filesystem::create_symlink(dir / "elsewhere", probe);
    const ProgramPaths paths = CommandLineProgramPaths(program);
    EXPECT_FALSE(paths.configFile);
    EXPECT_EQ(paths.programFolder, program);
    EXPECT_EQ(paths.languageFolders, (std::vector<std::filesystem::path> { program, dir / "share" / "pictavo" }));
    EXPECT_TRUE(std::filesystem::is_symlink(probe));
    EXPECT_EQ(std::filesystem::read_symlink(probe), dir / "elsewhere");
}

// Most runs of the command line only read: opening a fullflash and showing
// its pictures make no temporary folder; the first file to be written there
// makes it. The folder is the process's own, once, so a child process runs it.
TEST(CommandLineProgramPaths, TheTemporaryFolderWaitsForItsFirstUse)
{
    const test::TempDir dir;
    const std::filesystem::path tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    std::filesystem::permissions(tmp, std::filesystem::perms::owner_all);
    const std::filesystem::path flash = test::FullflashBuilder(test::FlashKind::SGold).write(dir / "c75.bin");
    EXPECT_EXIT(
        {
            ::setenv("TMP", tmp.c_str(), 1);
            test::ScriptedPrompter prompter;
            test::RecordingProgress progress;
            Program program(CommandLineProgramPaths(dir / "bin"), prompter, progress);
            const bool opened = OpenFullflash(program, PathText(flash)).outcome == Outcome::Completed;
            static_cast<void>(SelectRow(program, 0));
            const bool nothingMade = !ThisProcessTemporaryFolderIfMade() && std::filesystem::is_empty(tmp);
            const std::optional<std::filesystem::path> file = program.temporaryFile("PNGtemp.bmp");
            const bool madeForAWrite = file && file->parent_path().parent_path() == tmp;
            std::_Exit(opened && nothingMade && madeForAWrite ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace pictavo
