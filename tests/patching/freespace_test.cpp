// std
#include <optional>

// GoogleTest
#include <gtest/gtest.h>

#include "patching/freespace.h"

namespace pictavo {
namespace {

// Checks how erased flash is found for a given number of bytes, and how a file offset is written
// as a flash address. The search goes by whole blocks of 16 bytes and wants a run strictly longer
// than the size. A result carries its offset and the position to go on from, so that a second
// search can start behind the first.
constexpr std::int64_t kFlashSize = 0x1000;

// Data everywhere except the given erased stretch.
ByteSource FlashErasedAt(std::int64_t from, std::int64_t length)
{
    Bytes bytes(kFlashSize, '\x5A');
    // Stretch and filling have the same length, so the flash keeps its 0x1000 bytes.
    bytes.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(length),
        std::string(static_cast<std::size_t>(length), '\xFF'));
    return ByteSource::fromBytes(bytes);
}

TEST(FreeSpace, TwoSearchesFollowOneAnother)
{
    Bytes bytes(0x40100, '\xFF');
    bytes.replace(0, 0x40000, std::string(0x40000, '\0'));
    const ByteSource flash = ByteSource::fromBytes(bytes);
    // 20 bytes take two blocks, so the next search starts at 0x40020. An address is the offset
    // plus 0xA0000000: 0xA0040000 is written 000004A0.
    const auto first = FindFreeSpace(flash, 0x40000, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(FlashAddressText(first->offset), "000004A0");
    const auto second = FindFreeSpace(flash, first->nextPosition, 20);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->offset, 0x40020);
    EXPECT_EQ(FlashAddressText(second->offset), "200004A0");
    EXPECT_EQ(second->nextPosition, 0x40040);
}

TEST(FreeSpace, RunMustBeStrictlyLongerThanTheSize)
{
    struct Case {
        std::int64_t size;
        std::int64_t erasedBlocks;
        bool found;
    };
    // Six blocks are exactly 96 bytes, too few for 96; seven are 112.
    const Case cases[]
        = { { 96, 6, false }, { 96, 7, true }, { 100, 7, true }, { 112, 7, false }, { 112, 8, true }, { 0, 1, true } };
    for (const Case& c : cases) {
        const ByteSource flash = FlashErasedAt(0x100, c.erasedBlocks * 16);
        const auto run = FindFreeSpace(flash, 0, c.size);
        EXPECT_EQ(run.has_value(), c.found) << c.size << " in " << c.erasedBlocks << " blocks";
        if (run) {
            EXPECT_EQ(run->offset, 0x100);
        }
    }
}

TEST(FreeSpace, RunStartingInsideABlockCountsFromTheNextBlock)
{
    // Erased from 0x108 to 0x150, but whole blocks start at 0x110 and leave 0x40 bytes.
    const ByteSource flash = FlashErasedAt(0x108, 0x48);
    const auto run = FindFreeSpace(flash, 0, 0x30);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->offset, 0x110);
    EXPECT_FALSE(FindFreeSpace(flash, 0, 0x40));
}

TEST(FreeSpace, NothingBeforeThePositionIsFound)
{
    const ByteSource flash = FlashErasedAt(0x100, 0x400);
    EXPECT_FALSE(FindFreeSpace(flash, 0x600, 16));
    const auto run = FindFreeSpace(flash, 0x200, 16);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->offset, 0x200);
    EXPECT_EQ(run->nextPosition, 0x220);
}

TEST(FreeSpace, NoRoomBeforeTheEnd)
{
    const ByteSource flash = FlashErasedAt(kFlashSize - 0x40, 0x40);
    EXPECT_FALSE(FindFreeSpace(flash, 0, 0x40));
    EXPECT_TRUE(FindFreeSpace(flash, 0, 0x3F));
}

TEST(FreeSpace, PartialLastBlockIsNotErasedFlash)
{
    // One whole block and 8 bytes are erased at the end. If the 8 counted, 24 bytes would have
    // room for 16.
    Bytes bytes(0x108, '\xFF');
    bytes.replace(0, 0xF0, std::string(0xF0, '\0'));
    const ByteSource flash = ByteSource::fromBytes(bytes);
    EXPECT_FALSE(FindFreeSpace(flash, 0, 16));
    EXPECT_TRUE(FindFreeSpace(flash, 0, 15));
}

TEST(FreeSpace, ReservedBytesBreakARun)
{
    const ByteSource flash = FlashErasedAt(0x100, 0x200);
    // Ranges exclude their end and may come unsorted. The single byte at 0x150 costs its whole
    // block, so the runs are 0x100 to 0x120, 0x130 to 0x150 and 0x160 to 0x300.
    const ByteRange reserved[] = { { 0x150, 0x151 }, { 0x120, 0x130 } };
    const auto run = FindFreeSpace(flash, 0, 0x40, reserved);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->offset, 0x160);
    const auto small = FindFreeSpace(flash, 0, 0x10, reserved);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->offset, 0x100);
    const auto between = FindFreeSpace(flash, 0, 0x1F, std::span(reserved).subspan(1));
    ASSERT_TRUE(between);
    EXPECT_EQ(between->offset, 0x100);
    const auto past = FindFreeSpace(flash, 0, 0x20, std::span(reserved).subspan(1));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->offset, 0x130);
}

TEST(FreeSpace, AddressBytesAreStoredLeastSignificantFirst)
{
    EXPECT_EQ(FlashAddressBytes(0x1234560), Bytes("\x60\x45\x23\xA1", 4));
    EXPECT_EQ(FlashAddressText(0x1234560), "604523A1");
}

} // namespace
} // namespace pictavo
