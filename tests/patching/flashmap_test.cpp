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

} // namespace
} // namespace pictavo
