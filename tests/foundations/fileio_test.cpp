/*
 * Checks that a readable file is not reported missing and is left unchanged by the question, while
 * an absent name and a folder are.
 */
#include "foundations/fileio.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace pictavo {
namespace {

TEST(FileMissingTest, AnswersFalseOnlyForReadableFiles)
{
    test::TempDir dir;
    test::WriteFile(dir / "a.bin", "data");
    EXPECT_FALSE(FileMissing(dir / "a.bin"));
    EXPECT_EQ(test::ReadFile(dir / "a.bin"), "data");
    EXPECT_TRUE(FileMissing(dir / "absent.bin"));
    EXPECT_TRUE(FileMissing(dir.path()));
}

} // namespace
} // namespace pictavo
