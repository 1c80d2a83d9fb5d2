#include "extraction/bytepairsearch.h"

// std
#include <cstdint>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

namespace pictavo {
namespace {

// Every start in every length up to several vectors, so each of the search's
// widths and its tails see the pair at each lane, after a lone first byte
// that must not count, and as the last start whose partner is the byte at
// last.
TEST(BytePairSearch, FindsTheFirstPairAtEveryPlaceAndNothingElse)
{
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
    };
    for (const Case c : { Case { 'G', 'I' }, Case { 0x00, 0x3B }, Case { 'A', 'A' }, Case { 0xFF, 0x00 } }) {
        for (std::size_t length = 1; length <= 140; ++length) {
            const std::vector<std::uint8_t> empty(length + 1, 'x');
            EXPECT_EQ(FindBytePair(empty.data(), empty.data() + length, c.a, c.b), empty.data() + length) << length;
            for (std::size_t at = 0; at < length; ++at) {
                std::vector<std::uint8_t> bytes(length + 1, 'x');
                bytes[at] = c.a;
                bytes[at + 1] = c.b;
                if (at >= 2)
                    bytes[at - 2] = c.a;
                const std::uint8_t* found = FindBytePair(bytes.data(), bytes.data() + length, c.a, c.b);
                EXPECT_EQ(found - bytes.data(), static_cast<std::ptrdiff_t>(at)) << length << " " << at;
            }
        }
    }
}

TEST(BytePairSearch, AStartAtLastIsOutside)
{
    const std::vector<std::uint8_t> bytes = { 'x', 'x', 'G', 'I' };
    EXPECT_EQ(FindBytePair(bytes.data(), bytes.data() + 2, 'G', 'I'), bytes.data() + 2);
    EXPECT_EQ(FindBytePair(bytes.data(), bytes.data() + 3, 'G', 'I'), bytes.data() + 2);
    EXPECT_EQ(FindBytePair(bytes.data() + 3, bytes.data() + 3, 'G', 'I'), bytes.data() + 3);
}

} // namespace
} // namespace pictavo
