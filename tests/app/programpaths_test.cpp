// std
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

#include "app/programpaths.h"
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

} // namespace
} // namespace pictavo
