#include "foundations/processstart.h"

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/fileinfo.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

TEST(RunAndWaitTest, RunsAnArgumentVectorWithoutAShellAndReportsStartFailures)
{
    test::TempDir dir;
    const std::string target = (dir / "made by touch; echo").string();
    EXPECT_TRUE(RunAndWait({ "touch", target }));
    EXPECT_FALSE(FileMissing(target)); // the blank and the semicolon stayed part of one argument
    EXPECT_FALSE(RunAndWait({ (dir / "no-such-program").string() }));
    EXPECT_FALSE(RunAndWait({}));
}

} // namespace
} // namespace pictavo
