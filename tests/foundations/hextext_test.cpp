/*
 * Checks the conversions between bytes, hexadecimal text and integers, mostly through tables of
 * input and expected result. Writing gives upper-case digits, while reading accepts either case.
 */
#include "foundations/hextext.h"

// std
#include <string>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

// Takes ints because values such as 0xFF would be a narrowing error in a braced list where char is
// signed; the cast happens here instead.
Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST(BytesToHexTest, WritesTwoUpperCaseDigitsPerByteInEitherOrder)
{
    struct Case {
        Bytes bytes;
        bool reversed;
        std::string hex;
    };
    const Case cases[] = {
        { B({ 0x0A }), false, "0A" },
        { B({ 0x34, 0x12 }), true, "1234" },
        { B({ 0x34, 0x12 }), false, "3412" },
        { B({ 0x01, 0x02, 0x03, 0x04 }), true, "04030201" },
        { B({ 0xFF, 0x00, 0xab }), false, "FF00AB" },
        { Bytes(), true, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BytesToHex(c.bytes, c.reversed), c.hex) << c.hex;
}

TEST(HexToBytesTest, PadsOddTextsAndReversesOnRequest)
{
    struct Case {
        std::string hex;
        bool reversed;
        Bytes bytes;
    };
    const Case cases[] = {
        { "1234", true, B({ 0x34, 0x12 }) },
        { "ABC", false, B({ 0x0A, 0xBC }) },
        { "F", false, B({ 0x0F }) },
        { "04030201", true, B({ 0x01, 0x02, 0x03, 0x04 }) },
        { "", false, Bytes() },
        { "ff", false, B({ 0xFF }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexToBytes(c.hex, c.reversed), c.bytes) << c.hex;
}

TEST(HexDigitTest, ReadsDigitsOfEitherCaseOnly)
{
    // The rejected characters include the direct neighbours of the digit ranges in ASCII, which
    // catch a bound that is off by one.
    const struct {
        char c;
        int value;
    } cases[] = { { '0', 0 }, { '9', 9 }, { 'A', 10 }, { 'f', 15 }, { 'G', -1 }, { 'g', -1 }, { ' ', -1 }, { '/', -1 },
        { ':', -1 }, { '@', -1 }, { '`', -1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(HexDigitValue(c.c), c.value) << c.c;
        EXPECT_EQ(IsHexDigit(c.c), c.value >= 0) << c.c;
    }
}

TEST(HexValueTest, SignsLikeAHexadecimalLiteral)
{
    struct Case {
        std::string hex;
        std::int32_t value;
    };
    // Four digits from 8000 up are taken as a signed 16-bit number: FFFF is 65535 - 65536 = -1.
    // Five digits leave that range, so 10000 stays 65536, and eight digits wrap at 32 bits.
    // Reading stops at the first character that is no digit, so "12G4" gives 0x12.
    const Case cases[] = {
        { "FF", 255 },
        { "7FFF", 32767 },
        { "8000", -32768 },
        { "FFFF", -1 },
        { "10000", 65536 },
        { "A0000000", -1610612736 },
        { "0E1000", 921600 },
        { "", 0 },
        { "ff", 255 },
        { "12G4", 0x12 },
        { "0FFFFFFF", 268435455 },
        { "00E1000", 0xE1000 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexValue(c.hex), c.value) << c.hex;
}

TEST(PadZerosTest, PadsOnTheChosenSideUpToTheWidth)
{
    EXPECT_EQ(PadZeros("1F", 4, true), "001F");
    EXPECT_EQ(PadZeros("1F", 4, false), "1F00");
    // The width is a minimum, so longer text passes through uncut.
    EXPECT_EQ(PadZeros("12345", 4, true), "12345");
}

TEST(HexTextTest, WritesUpperCaseDigitsWithOptionalWidth)
{
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(0xE101C), "E101C");
    EXPECT_EQ(HexText(0xFF, 3), "0FF");
    EXPECT_EQ(HexText(0x9C4, 3), "9C4");
}

} // namespace
} // namespace pictavo
