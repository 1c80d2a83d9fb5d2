/*
 * Finds where a PNG in the fullflash ends, tells whether a new one fits there, and writes the
 * block that replaces it. Blocks wait in one pending text, which is cut apart again at their
 * titles to list what they rewrite or to drop those for one offset. The title is thus more than a
 * remark: the writer and the splitter share its prefix and suffix, and a change to either must
 * suit both.
 */
#include "patching/pngpatch.h"

// std
#include <algorithm>

#include "foundations/hextext.h"
#include "interchange/pngcodec.h"
#include "patching/patchtext.h"

namespace pictavo {

namespace {
constexpr std::int64_t kWindow = 512;
// An "IEND" that starts at byte 510 of a window is cut off at 512, but stands whole at byte 15 of
// the next one. The overlap must be at least 3 bytes for this to hold.
constexpr std::int64_t kWindowStep = 495; // consecutive windows share 17 bytes
constexpr std::string_view kEndChunk = "IEND";
constexpr std::int64_t kChecksumSize = 4;
constexpr std::int64_t kSignatureSize = 8;
constexpr std::int64_t kMaxGrowth = 2;
constexpr std::size_t kMaxNameDigits = 16;
constexpr std::string_view kPngTitlePrefix = "; ##### PNG Picture ";
constexpr std::string_view kPngTitleSuffix = " #####";

// The hexadecimal number a PNG's name is; nullopt for anything else.
std::optional<std::int64_t> HexNameOffset(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameDigits || !std::all_of(name.begin(), name.end(), IsHexDigit))
        return std::nullopt;
    std::uint64_t offset = 0;
    // 16 digits fill 64 bits at most, so the sum cannot overflow. Setting bit 0x20 turns "A" into
    // "a", so both cases count alike: "1F" gives 1 * 16 + 15 = 31.
    for (char c : name)
        offset = offset * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    // Half the signed range as the limit leaves room to add a PNG's length to the offset.
    if (offset > static_cast<std::uint64_t>(INT64_MAX / 2))
        return std::nullopt;
    return static_cast<std::int64_t>(offset);
}

std::string BlockStart()
{
    return std::string(kPatchLineEnd) + std::string(kPngTitlePrefix);
}

// The pending text cut before each block's empty line and title.
std::vector<std::string_view> SplitBlocks(std::string_view pending)
{
    const std::string blockStart = BlockStart();
    std::vector<std::string_view> blocks;
    std::size_t start = 0;
    while (start < pending.size()) {
        // The search starts one character on, or it would find the title of the current block
        // again. Text before the first title becomes a block of its own, so the pieces joined
        // together give the pending text back. They are views into it and must not outlive it.
        const std::size_t next = pending.find(blockStart, start + 1);
        blocks.push_back(pending.substr(start, next == std::string_view::npos ? next : next - start));
        start = next == std::string_view::npos ? pending.size() : next;
    }
    return blocks;
}

// The PNG name a pending block's title gives.
std::optional<std::string_view> BlockName(std::string_view block)
{
    const std::string blockStart = BlockStart();
    if (block.substr(0, blockStart.size()) != blockStart)
        return std::nullopt;
    const std::string_view title = block.substr(blockStart.size());
    const std::size_t end = title.find(kPngTitleSuffix);
    if (end == std::string_view::npos)
        return std::nullopt;
    return title.substr(0, end);
}

std::optional<std::int64_t> BlockOffset(std::string_view block)
{
    // Blocks are compared by number, not by spelling: "8fc50" and "008FC50" are the same offset.
    const auto name = BlockName(block);
    return name ? HexNameOffset(*name) : std::nullopt;
}

std::optional<std::int64_t> FindInWindow(const ByteSource& flash, std::int64_t start)
{
    const auto window = flash.slice(start, kWindow);
    const auto found = std::search(window.begin(), window.end(), kEndChunk.begin(), kEndChunk.end());
    if (found == window.end())
        return std::nullopt;
    return start + (found - window.begin());
}
} // namespace

std::optional<PngName> ParsePngName(std::string_view fileName)
{
    if (fileName.size() <= 4)
        return std::nullopt;
    // Any four last characters are cut without a look at them: "8FC50.png" gives the name "8FC50"
    // and the offset 0x8FC50. A folder left in front fails the digit test.
    const std::string_view name = fileName.substr(0, fileName.size() - 4);
    const auto offset = HexNameOffset(name);
    if (!offset)
        return std::nullopt;
    return PngName { std::string(name), *offset };
}

bool PngStartsAt(const ByteSource& flash, std::int64_t offset)
{
    return offset >= 0 && HasPngSignature(flash.slice(offset, kSignatureSize));
}

std::optional<std::int64_t> FindPngEnd(const ByteSource& flash, std::int64_t offset)
{
    if (offset < 0)
        return std::nullopt;
    for (std::int64_t start = offset; start < flash.size(); start += kWindowStep) {
        if (const auto found = FindInWindow(flash, start)) {
            // An "IEND" found at 0x1000 puts the end at 0x1008: four letters and four checksum
            // bytes.
            const std::int64_t end = *found + std::ssize(kEndChunk) + kChecksumSize;
            if (end > flash.size())
                return std::nullopt;
            return end;
        }
    }
    return std::nullopt;
}

bool PngFits(const ByteSource& flash, std::int64_t offset, std::int64_t oldEnd, std::int64_t newLength)
{
    const std::int64_t newEnd = offset + newLength;
    if (newEnd > oldEnd + kMaxGrowth || newEnd > flash.size())
        return false;
    // With an old end of 0x1008, a new end of 0x100A needs 0xFF at 0x1008 and 0x1009. A PNG that
    // is not longer skips the loop and fits.
    for (std::int64_t at = oldEnd; at < newEnd; ++at)
        if (flash.at(at) != 0xFF)
            return false;
    return true;
}

std::string WithoutPngBlocksAt(std::string_view pending, std::int64_t offset)
{
    std::string kept;
    for (const std::string_view block : SplitBlocks(pending))
        if (BlockOffset(block) != offset)
            kept += block;
    return kept;
}

std::vector<PendingPngBlock> PendingPngBlocks(std::string_view pending)
{
    std::vector<PendingPngBlock> found;
    for (const std::string_view block : SplitBlocks(pending)) {
        const std::vector<ByteRange> lines = PatchLineRanges(block);
        if (lines.empty())
            continue;
        ByteRange range = lines.front();
        // The smallest begin and the largest end are taken, so the order of the lines does not
        // matter; gaps between them count as part of the range.
        for (const ByteRange& line : lines) {
            range.begin = std::min(range.begin, line.begin);
            range.end = std::max(range.end, line.end);
        }
        found.push_back({ std::string(BlockName(block).value_or("")), range });
    }
    return found;
}

ByteRange PngBlockRange(std::int64_t offset, std::int64_t oldEnd, std::int64_t newLength)
{
    return { offset, std::max(offset + newLength, oldEnd) };
}

std::string PngBlock(const ByteSource& flash, const PngName& png, std::int64_t oldEnd, std::string_view newPng)
{
    Bytes written(newPng);
    // An old PNG of 100 bytes and a new one of 90 give 10 bytes of 0xFF at the end. A longer new
    // PNG is written in full, with no check here; PngFits is the test for that.
    const std::int64_t oldLength = oldEnd - png.offset;
    if (std::ssize(written) < oldLength)
        written.resize(static_cast<std::size_t>(oldLength), '\xFF');
    return std::string(kPatchLineEnd) + std::string(kPngTitlePrefix) + png.name + std::string(kPngTitleSuffix)
        + kPatchLineEnd + DataLines(flash, png.offset, written);
}

} // namespace pictavo
