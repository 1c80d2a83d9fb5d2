#include "foundations/pathtext.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(WithTrailingSeparatorTest, AppendsTheSeparatorOnlyWhenMissing)
{
    EXPECT_EQ(WithTrailingSeparator("/tmp/out"), "/tmp/out/");
    EXPECT_EQ(WithTrailingSeparator("/tmp/out/"), "/tmp/out/");
}

} // namespace
} // namespace pictavo
