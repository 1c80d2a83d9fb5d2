// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

#include "app/rowfilter.h"

namespace pictavo {
namespace {

// Tries one filter text after another on the same fixed row and compares the answer of
// RowMatchesFilter with the one stored beside the text. A word may name the entry in decimal or
// hex, the type code, the size or the replaced mark, and one fitting reading is enough. Several
// words must all fit, so "136 32x32" fails on its size alone.
struct FilterCase {
    const char* filter;
    bool fits;
};

// Entry 136 (hex 088), 32 x 16, type 0x85; the filter is told it is replaced.
PictureRow Row()
{
    PictureRow row;
    row.position = 136;
    row.width = 32;
    row.height = 16;
    row.typeCode = 0x85;
    return row;
}

class RowFilterTest : public ::testing::TestWithParam<FilterCase> { };

TEST_P(RowFilterTest, FitsTheRowsTheFilterNames)
{
    EXPECT_EQ(RowMatchesFilter(Row(), true, GetParam().filter), GetParam().fits) << '"' << GetParam().filter << '"';
}

// "0x136" fails because the prefix leaves only the hex reading, which is 310. Tests are named by
// index since GoogleTest names cannot hold blanks or commas.
INSTANTIATE_TEST_SUITE_P(Words, RowFilterTest,
    ::testing::Values(FilterCase { "", true }, FilterCase { "  \t ", true }, FilterCase { "136", true },
        FilterCase { "0136", true }, FilterCase { "137", false }, FilterCase { "88", true }, // hex 88 is entry 136
        FilterCase { "088", true }, FilterCase { "0x88", true }, FilterCase { "0X88", true },
        FilterCase { "0x136", false }, FilterCase { "0x", false }, FilterCase { "85", true }, // the type code
        FilterCase { "085", false }, // three digits are no type code
        FilterCase { "8a", false }, FilterCase { "32x16", true }, FilterCase { "32X16", true },
        FilterCase { "16x32", false }, FilterCase { "32x", false }, FilterCase { "x16", false },
        FilterCase { "replaced", true }, FilterCase { "REPLACED", true }, FilterCase { "replace", false },
        FilterCase { "32x16 replaced", true }, FilterCase { " 136  32x16 ", true }, FilterCase { "136 32x32", false },
        FilterCase { "99999999999999999999", false }, FilterCase { "-136", false }, FilterCase { "1,36", false }),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return "Case" + std::to_string(info.index); });

TEST(RowFilter, ReplacedFitsOnlyMarkedRows)
{
    // The mark comes from the second argument alone; the size still fits without it.
    EXPECT_FALSE(RowMatchesFilter(Row(), false, "replaced"));
    EXPECT_TRUE(RowMatchesFilter(Row(), false, "32x16"));
}

} // namespace
} // namespace pictavo
