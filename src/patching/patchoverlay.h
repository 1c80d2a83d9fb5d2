#pragma once
// A fullflash as patches leave it, without a copy of it: the bytes each patch
// wrote lie over the read-only fullflash in a layer of their own, so memory
// follows what the patches change, not the size of the flash, and a patch
// that is refused is dropped with its layer.

// std
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "patching/freespace.h"

namespace pictavo {

// A changed byte and the line that changed it.
struct ChangedByte {
    std::int64_t offset = 0;
    std::int64_t line = 0;
};

// The bytes the lines of one patch wrote. Runs of written bytes that touch
// are kept as one, with marks that say which line changed which bytes.
class PatchLayer {
public:
    // Writes bytes at offset; the bytes in changed (sorted, disjoint, inside
    // the written range) are changed by line, the others were written with the
    // value they had and keep the line that changed them before, if any.
    void write(std::int64_t offset, std::string_view bytes, std::span<const ByteRange> changed, std::int64_t line);
    // Lays the bytes this layer wrote over into, which holds the bytes from
    // offset on.
    void overlay(std::int64_t offset, std::span<char> into) const;
    // The first byte of range that a line of this layer changed.
    [[nodiscard]] std::optional<ChangedByte> firstChanged(const ByteRange& range) const;
    // Sorted and merged.
    [[nodiscard]] std::vector<ByteRange> changedRanges() const;
    [[nodiscard]] std::int64_t changedByteCount() const;
    [[nodiscard]] bool empty() const { return runs_.empty(); }

private:
    // From begin up to the next mark: changed by line; 0 written unchanged,
    // kGap not written (only while two runs are joined).
    struct Mark {
        std::int64_t begin = 0;
        std::int64_t line = 0;
    };
    struct Run {
        Bytes bytes;
        std::vector<Mark> marks; // sorted by begin, the first at the run's begin
    };
    static constexpr std::int64_t kGap = -1;
    std::map<std::int64_t, Run> runs_; // by begin

    using RunIterator = std::map<std::int64_t, Run>::iterator;
    RunIterator joinedRun(std::int64_t begin, std::int64_t end);
    static void markWritten(Run& run, std::int64_t runBegin, const ByteRange& written,
        std::span<const ByteRange> changed, std::int64_t line);
    void forEachChanged(const std::function<void(const ByteRange&, std::int64_t line)>& visit) const;
};

// Which patch of a set and which of its lines.
struct LineRef {
    int patch = 0; // 0-based place in the set
    std::int64_t line = 0;

    friend bool operator==(const LineRef&, const LineRef&) = default;
};

// The fullflash under the layers of the patches that applied, in order.
class PatchedFlash final : public RandomAccessBytes {
public:
    explicit PatchedFlash(std::span<const std::uint8_t> base) : base_(base) { }

    [[nodiscard]] std::int64_t size() const override { return static_cast<std::int64_t>(base_.size()); }
    [[nodiscard]] std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) const override;
    [[nodiscard]] std::span<const std::uint8_t> base() const { return base_; }
    // count bytes from offset, which must lie inside the file.
    void read(std::int64_t offset, std::int64_t count, Bytes& into) const;
    // As a ByteSource reads: bytes outside the file read as zero.
    [[nodiscard]] Bytes read(std::int64_t offset, std::int64_t count) const;
    [[nodiscard]] std::uint8_t at(std::int64_t offset) const;
    // The patch and line that changed the byte last; nullopt when no layer did.
    [[nodiscard]] std::optional<LineRef> changedBy(std::int64_t offset) const;
    void push(int patch, PatchLayer layer);
    // Sorted and merged: where the bytes differ from the fullflash.
    [[nodiscard]] std::vector<ByteRange> changedRanges() const;
    // The bytes of every patch's layer, in order of the set.
    [[nodiscard]] std::vector<std::pair<int, std::vector<ByteRange>>> rangesByPatch() const;
    // The whole file as the layers leave it, given in blocks in file order.
    void forEachBlock(const std::function<void(std::string_view)>& take) const;
    // The whole file in memory: only for a fullflash the window shows.
    [[nodiscard]] ByteSource copy() const;

private:
    std::span<const std::uint8_t> base_;
    std::vector<std::pair<int, PatchLayer>> layers_;
};

} // namespace pictavo
