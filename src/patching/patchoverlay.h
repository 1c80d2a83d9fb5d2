#pragma once
// A fullflash as patches leave it, without a copy of it: the bytes each patch
// wrote lie over the read-only fullflash in a layer of their own, so memory
// follows what the patches change, not the size of the flash, and a patch
// that is refused is dropped with its layer.

// std
#include <array>
#include <bitset>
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

// The bytes the lines of one patch wrote, in pages of the file: lines may
// come in any order (a revert takes them last-first) at the same cost. Each
// page has a bit per byte for whether a line wrote it and whether a line
// changed it, and marks for which line wrote which bytes last.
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
    // Each run of changed bytes inside within, in offset order.
    void forEachChanged(const ByteRange& within, const std::function<void(const ByteRange&)>& visit) const;

private:
    static constexpr std::int64_t kPageSize = 4096;
    // From begin (inside the page) up to the next mark the bytes were written
    // last by line; kUnwritten: by no line.
    struct Mark {
        std::int64_t begin = 0;
        std::int64_t line = 0;
    };
    static constexpr std::int64_t kUnwritten = -1;
    struct Page {
        std::array<char, kPageSize> bytes {};
        std::bitset<kPageSize> written;
        std::bitset<kPageSize> changed;
        std::vector<Mark> marks { { 0, kUnwritten } }; // sorted by begin
    };
    std::map<std::int64_t, Page> pages_; // by offset / kPageSize
    std::vector<Mark> inside_; // of the range markWritten marks

    void markWritten(Page& page, std::int64_t from, std::int64_t to, std::span<const ByteRange> changed,
        std::int64_t pageStart, std::int64_t line);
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
    // Whether a layer changed a byte at all.
    [[nodiscard]] bool changesAnything() const;
    // Whether a byte of range differs from the fullflash.
    [[nodiscard]] bool differs(const ByteRange& range) const;
    // The bytes the layers changed, runs closer than gap joined into one:
    // what the changes cover, in a few ranges however scattered they are.
    [[nodiscard]] std::vector<ByteRange> changedSpans(std::int64_t gap) const;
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
