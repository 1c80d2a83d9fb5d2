/*
 * Pins down how four-byte pointers are masked, how runs of zeros are made, and how integers are
 * read from and written to bytes lowest byte first.
 */
#include "foundations/bytestring.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

TEST(PointerOffsetTest, KeepsTheLowTwentyEightBits)
{
    // The bytes read as 0xA00E1000, and dropping the top four bits leaves 0xE1000.
    EXPECT_EQ(PointerOffset(Bytes("\x00\x10\x0E\xA0", 4)), 0xE1000u);
    EXPECT_EQ(PointerOffset(Bytes(4, '\xFF')), 268435455u);
}

TEST(ZeroBytesTest, MakesCountZeroBytes)
{
    EXPECT_EQ(ZeroBytes(0), Bytes());
    EXPECT_EQ(ZeroBytes(3), Bytes(3, '\0'));
}

TEST(LittleEndianTest, ReadsAndWritesLeastSignificantFirst)
{
    EXPECT_EQ(LittleEndian(Bytes("\x34\x12", 2)), 0x1234u);
    EXPECT_EQ(LittleEndianBytes(0xA0230100, 4), Bytes("\x00\x01\x23\xA0", 4));
}

} // namespace
} // namespace pictavo
