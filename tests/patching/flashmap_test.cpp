#include "patching/flashmap.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

// The smallest power of two from 16 on with which the cells fit width x height.
TEST(FlashMap, TheBlockSizeIsTheSmallestWhoseCellsFitTheRowsGiven)
{
    const ByteSource flash = ByteSource::fromBytes(Bytes(4 * 1024 * 1024, '\xFF'));
    struct Case {
        int width;
        int height;
        std::int64_t blockSize;
        int rows;
    };
    const Case cases[] = {
        { 100, 0, 512, 82 }, // as many rows as the width: 8192 cells of 10,000
        { 100, 200, 256, 164 }, // 16,384 cells of 20,000
        { 10, 1, 512 * 1024, 1 }, // 8 cells of 10
        { 1024, 1024, 16, 256 }, // never below 16 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 1000 + c.height);
        const FlashMap map = MakeFlashMap({ &flash, {}, {}, c.width, c.height });
        EXPECT_EQ(map.blockSize, c.blockSize);
        EXPECT_EQ(map.width, c.width);
        EXPECT_EQ(map.height, c.rows);
        EXPECT_EQ(static_cast<std::int64_t>(map.cells.size()), 4 * 1024 * 1024 / c.blockSize);
    }
}

// A cell is erased flash when every one of its bytes is 0xFF: one other byte
// anywhere in it, the last of a block of several pages too, makes it other data.
TEST(FlashMap, ACellIsErasedOnlyWhenEveryByteIsErased)
{
    constexpr std::size_t kBlock = 16384; // 64 cells a row, one row
    Bytes bytes(64 * kBlock, '\xFF');
    const std::size_t changed[] = { 0, kBlock + 4095, 2 * kBlock + 4096, 4 * kBlock - 1, 64 * kBlock - 1 };
    for (const std::size_t at : changed)
        bytes[at] = '\0';
    const ByteSource flash = ByteSource::fromBytes(bytes);
    const FlashMap map = MakeFlashMap({ &flash, {}, {}, 64, 1 });
    ASSERT_EQ(map.blockSize, static_cast<std::int64_t>(kBlock));
    ASSERT_EQ(map.cells.size(), 64u);
    for (std::size_t cell = 0; cell < map.cells.size(); ++cell) {
        SCOPED_TRACE(cell);
        const bool other = cell == 0 || cell == 1 || cell == 2 || cell == 3 || cell == 63;
        EXPECT_EQ(map.cells[cell].kind, other ? MapKind::Other : MapKind::Erased);
    }
}

} // namespace
} // namespace pictavo
