/*
 * Checks the file names made from a number, in decimal or hex, with or without leading zeros.
 */
#include "settings/numberedfilename.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(NumberedFileName, DecimalOrHexPaddedByTheStyle)
{
    // Padding sets a least width, four digits in decimal and three in hex: 10 gives 0010 or 00A,
    // while 12345 and 4096 (hex 1000) keep their digits. In hex, -2 appears as 16 bits, FFFE.
    const struct {
        int number;
        bool hex;
        bool zero;
        const char* name;
    } cases[] = {
        { 10, false, true, "0010" },
        { 10, true, true, "00A" },
        { 10, false, false, "10" },
        { 10, true, false, "A" },
        { 0, false, true, "0000" },
        { 0, true, false, "0" },
        { 12345, false, true, "12345" },
        { 0xABCD, true, true, "ABCD" },
        { 300, true, true, "12C" },
        { -2, true, false, "FFFE" },
        { 2500, true, true, "9C4" },
        { 4095, true, true, "FFF" },
        { 4096, true, true, "1000" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberedFileName(c.number, { c.hex, c.zero }), c.name)
            << c.number << " hex " << c.hex << " zero " << c.zero;
    }
}

} // namespace
} // namespace pictavo
