/*
 * Finds a run of erased flash for a picture and turns fullflash offsets into flash addresses.
 * FindFreeSpace walks the file once in 16-byte steps and asks ReservedBlocks, in the same rising
 * order, whether a block is already spoken for.
 */
#include "patching/freespace.h"

#include "foundations/hextext.h"

// std
#include <algorithm>
#include <cstring>
#include <vector>

namespace pictavo {

namespace {
bool IsErasedBlock(const std::uint8_t* block)
{
    std::uint64_t halves[2];
    std::memcpy(halves, block, sizeof halves);
    return halves[0] == ~std::uint64_t { 0 } && halves[1] == ~std::uint64_t { 0 };
}

// Answers, for blocks asked in rising order, whether one overlaps a reserved range.
class ReservedBlocks {
public:
    explicit ReservedBlocks(std::span<const ByteRange> reserved)
    {
        // Sorted and merged, the ranges can be passed over once: [0, 32) and [16, 48) become [0,
        // 48). Empty ranges are dropped, and touching ones are joined.
        std::vector<ByteRange> sorted(reserved.begin(), reserved.end());
        std::sort(
            sorted.begin(), sorted.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
        for (const ByteRange& range : sorted) {
            if (range.begin >= range.end)
                continue;
            if (!merged_.empty() && range.begin <= merged_.back().end)
                merged_.back().end = std::max(merged_.back().end, range.end);
            else
                merged_.push_back(range);
        }
    }

    // Ranges that end at or before from are left behind for good, so a later call with a lower
    // from could miss one.
    bool contains(std::int64_t from, std::int64_t to)
    {
        while (next_ < merged_.size() && merged_[next_].end <= from)
            ++next_;
        return next_ < merged_.size() && merged_[next_].overlaps(from, to);
    }

private:
    std::vector<ByteRange> merged_; // disjoint, in rising order
    std::size_t next_ = 0;
};
} // namespace

std::optional<FreeRun> FindFreeSpace(
    const ByteSource& flash, std::int64_t position, std::int64_t size, std::span<const ByteRange> reserved)
{
    const std::span<const std::uint8_t> bytes = flash.view();
    const std::int64_t end = flash.size();
    ReservedBlocks reservedBlocks(reserved);
    std::int64_t runStart = 0;
    std::int64_t runLength = 0;
    // Blocks are counted from position, which need not be a multiple of 16; a tail shorter than a
    // block is not looked at.
    for (std::int64_t block = std::max<std::int64_t>(position, 0); block + kFreeBlockSize <= end;
         block += kFreeBlockSize) {
        const bool erased
            = IsErasedBlock(bytes.data() + block) && !reservedBlocks.contains(block, block + kFreeBlockSize);
        if (!erased) {
            runLength = 0;
            continue;
        }
        if (runLength == 0)
            runStart = block;
        runLength += kFreeBlockSize;
        // The run must be longer than size, not equal to it: size 20 takes two blocks, size 32
        // takes three.
        if (runLength > size)
            return FreeRun { runStart, runStart + runLength };
    }
    return std::nullopt;
}

Bytes FlashAddressBytes(std::int64_t offset)
{
    // The address must fit in 32 bits, so offset has to stay below 0x60000000.
    return LittleEndianBytes(static_cast<std::uint32_t>(kFlashBase + static_cast<std::uint64_t>(offset)), 4);
}

std::string FlashAddressText(std::int64_t offset)
{
    return BytesToHex(FlashAddressBytes(offset), false);
}

} // namespace pictavo
