#include "interchange/pngbatchencoder.h"

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

PictureBuffer Picture(int width, int height, std::uint8_t shade)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.alpha = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.at(x, y) = { shade, static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 5), 200 };
    return buffer;
}

// More pictures than are ever on their way at once, of every size, one
// without pixels among them: each file comes back in its place, as the
// encoder of a single picture makes it, though the buffer changed right after
// each was added.
TEST(PngBatchEncoder, GivesBackEachFileInTheOrderThePicturesWentIn)
{
    PngBatchEncoder batch;
    std::vector<std::optional<Bytes>> expected;
    std::vector<std::optional<Bytes>> taken;
    PictureBuffer shown;
    for (int i = 0; i < 60; ++i) {
        shown = Picture(i == 17 ? 0 : 1 + i * 4 % 240, 1 + i * 7 % 320, static_cast<std::uint8_t>(i));
        const bool withAlpha = i % 3 != 0;
        expected.push_back(PngFileBytes(shown, withAlpha, {}));
        batch.add(shown, withAlpha, {});
        shown = Picture(5, 5, 0);
        if (batch.full())
            taken.push_back(batch.takeOldest());
    }
    while (!batch.empty())
        taken.push_back(batch.takeOldest());
    ASSERT_EQ(taken.size(), expected.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], expected[i]) << "picture " << i;
    EXPECT_FALSE(taken[17].has_value());
}

} // namespace
} // namespace pictavo
