#include "settings/numberedfilename.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(NumberedFileNameTest, DecimalOrHexPaddedAsTheSettingsSay)
{
    struct Case {
        int number;
        bool zero;
        bool hex;
        const char* name;
    };
    const Case cases[] = {
        { 10, true, false, "0010" },
        { 10, true, true, "00A" },
        { 10, false, false, "10" },
        { 10, false, true, "A" },
        { 0, true, false, "0000" },
        { 2500, true, true, "9C4" },
        { 12345, true, false, "12345" },
        { 4095, true, true, "FFF" },
        { 4096, true, true, "1000" },
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.ZeroFilename = c.zero;
        settings.HEXFilename = c.hex;
        EXPECT_EQ(NumberedFileName(c.number, settings), c.name) << c.number << c.zero << c.hex;
    }
}

} // namespace
} // namespace pictavo
