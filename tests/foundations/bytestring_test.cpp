#include "foundations/bytestring.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

TEST(PointerOffsetTest, KeepsTheLowTwentyEightBits)
{
    EXPECT_EQ(PointerOffset(B({ 0x00, 0x10, 0x0E, 0xA0 })), 0xE1000u);
    EXPECT_EQ(PointerOffset(B({ 0xFF, 0xFF, 0xFF, 0xFF })), 268435455u);
}

TEST(ZeroBytesTest, MakesCountZeroBytes)
{
    EXPECT_EQ(ZeroBytes(0), Bytes());
    EXPECT_EQ(ZeroBytes(3), Bytes(3, '\0'));
}

TEST(LittleEndianTest, ReadsAndWritesLeastSignificantFirst)
{
    EXPECT_EQ(LittleEndian(B({ 0x34, 0x12 })), 0x1234u);
    EXPECT_EQ(LittleEndianBytes(0xA0230100, 4), B({ 0x00, 0x01, 0x23, 0xA0 }));
}

} // namespace
} // namespace pictavo
