#include "patching/flashdiff.h"

// std
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "patching/patchtext.h"

namespace pictavo {

namespace {

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kBlock = 4 * kWord;
constexpr std::size_t kPiece = std::size_t { 1 } << 18;
// The longest line: offset, ": ", 16 old bytes, " ", 16 new bytes, CR LF.
constexpr std::size_t kLongestLine = 8 + 2 + 2 * kPatchLineBytes + 1 + 2 * kPatchLineBytes + 2;

// Two hex digits per byte value: a diff of a whole flash writes millions.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs {};
    for (std::size_t value = 0; value < pairs.size(); ++value)
        pairs[value] = { digits[value >> 4], digits[value & 0xF] };
    return pairs;
}();

std::uint64_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, kWord);
    return word;
}

// The lines of runs of differing bytes, written as they are found, in the
// form PatchLine gives.
class DiffLines {
public:
    DiffLines(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer,
        const std::function<void(std::string_view)>& take)
        : older_(older), newer_(newer), take_(take), text_(kPiece + kLongestLine)
    {
    }

    void differs(std::size_t at)
    {
        ++diff_.bytes;
        if (count_ > 0 && runStart_ + count_ == at && count_ < static_cast<std::size_t>(kPatchLineBytes)) {
            ++count_;
            return;
        }
        flush();
        runStart_ = at;
        count_ = 1;
    }

    FlashDiff finish()
    {
        flush();
        if (used_ > 0)
            take_({ text_.data(), used_ });
        return diff_;
    }

private:
    std::span<const std::uint8_t> older_;
    std::span<const std::uint8_t> newer_;
    const std::function<void(std::string_view)>& take_;
    std::vector<char> text_;
    std::size_t used_ = 0;
    FlashDiff diff_;
    std::size_t runStart_ = 0;
    std::size_t count_ = 0;

    char* put(char* at, std::uint8_t value)
    {
        std::memcpy(at, kHexPairs[value].data(), 2);
        return at + 2;
    }

    char* bytes(char* at, std::span<const std::uint8_t> from)
    {
        for (std::size_t i = 0; i < count_; ++i)
            at = put(at, from[runStart_ + i]);
        return at;
    }

    void flush()
    {
        if (count_ == 0)
            return;
        char* at = text_.data() + used_;
        for (int shift = 24; shift >= 0; shift -= 8)
            at = put(at, static_cast<std::uint8_t>(runStart_ >> shift));
        *at++ = ':';
        *at++ = ' ';
        at = bytes(at, older_);
        *at++ = ' ';
        at = bytes(at, newer_);
        *at++ = '\r';
        *at++ = '\n';
        used_ = static_cast<std::size_t>(at - text_.data());
        ++diff_.lines;
        count_ = 0;
        if (used_ >= kPiece) {
            take_({ text_.data(), used_ });
            used_ = 0;
        }
    }
};

// The differing bytes of one word at, in order.
void DiffersInWord(std::size_t at, std::uint64_t differing, DiffLines& lines)
{
    while (differing != 0) {
        // The lowest set bit stands in the word's first byte in memory on a
        // little-endian machine, in its last on a big-endian one.
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(differing)
                                                                   : 63 - std::countl_zero(differing);
        const std::size_t byte = static_cast<std::size_t>(bit) / 8;
        lines.differs(at + (std::endian::native == std::endian::little ? byte : kWord - 1 - byte));
        differing &= ~(std::uint64_t { 0xFF } << (8 * byte));
    }
}

} // namespace

FlashDiff DiffFlash(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer,
    const std::function<void(std::string_view)>& take)
{
    DiffLines lines(older, newer, take);
    const std::size_t size = std::min(older.size(), newer.size());
    std::size_t at = 0;
    // Four words at a time: most blocks of a fullflash are equal.
    for (; at + kBlock <= size; at += kBlock) {
        std::array<std::uint64_t, kBlock / kWord> differing {};
        std::uint64_t any = 0;
        for (std::size_t w = 0; w < differing.size(); ++w) {
            differing[w] = WordAt(older, at + w * kWord) ^ WordAt(newer, at + w * kWord);
            any |= differing[w];
        }
        if (any == 0)
            continue;
        for (std::size_t w = 0; w < differing.size(); ++w)
            DiffersInWord(at + w * kWord, differing[w], lines);
    }
    for (; at < size; ++at)
        if (older[at] != newer[at])
            lines.differs(at);
    return lines.finish();
}

} // namespace pictavo
