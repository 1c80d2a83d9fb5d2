#include "patching/flashdiff.h"

// std
#include <algorithm>
#include <cstring>
#include <string>

#include "patching/patchtext.h"

namespace pictavo {

namespace {

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kPiece = std::size_t { 1 } << 18;
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::uint64_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, kWord);
    return word;
}

// The lines of runs of differing bytes, written as they are found.
class DiffLines {
public:
    DiffLines(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer,
        const std::function<void(std::string_view)>& take)
        : older_(older), newer_(newer), take_(take)
    {
        text_.reserve(kPiece + 128);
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
        if (!text_.empty())
            take_(text_);
        return diff_;
    }

private:
    std::span<const std::uint8_t> older_;
    std::span<const std::uint8_t> newer_;
    const std::function<void(std::string_view)>& take_;
    std::string text_;
    FlashDiff diff_;
    std::size_t runStart_ = 0;
    std::size_t count_ = 0;

    void hex(std::uint64_t value, int digits)
    {
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            text_.push_back(kHexDigits[(value >> shift) & 0xF]);
    }

    void bytes(std::span<const std::uint8_t> from)
    {
        for (std::size_t i = 0; i < count_; ++i)
            hex(from[runStart_ + i], 2);
    }

    // "OOOOOOOO: old new" as PatchLine writes it.
    void flush()
    {
        if (count_ == 0)
            return;
        hex(runStart_, 8);
        text_ += ": ";
        bytes(older_);
        text_.push_back(' ');
        bytes(newer_);
        text_ += kPatchLineEnd;
        ++diff_.lines;
        count_ = 0;
        if (text_.size() >= kPiece) {
            take_(text_);
            text_.clear();
        }
    }
};

} // namespace

FlashDiff DiffFlash(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer,
    const std::function<void(std::string_view)>& take)
{
    DiffLines lines(older, newer, take);
    const std::size_t size = std::min(older.size(), newer.size());
    std::size_t at = 0;
    for (; at + kWord <= size; at += kWord) {
        if (WordAt(older, at) == WordAt(newer, at))
            continue;
        for (std::size_t i = at; i < at + kWord; ++i)
            if (older[i] != newer[i])
                lines.differs(i);
    }
    for (; at < size; ++at)
        if (older[at] != newer[at])
            lines.differs(at);
    return lines.finish();
}

} // namespace pictavo
