/*
 * Holds patches as layers over a fullflash that is itself left unwritten. A layer keeps its bytes
 * in pages, created when a line first writes there, with one bit for a written byte, another for a
 * changed one, and marks that tell which line changed it. Reads copy the base bytes and lay the
 * layers over them in the order they were pushed, so the latest wins. Changed bits record what
 * lines did, not the final result, so queries about real differences compare the patched value
 * with the base again.
 */
#include "patching/patchoverlay.h"

// std
#include <algorithm>
#include <cstring>
#include <limits>

namespace pictavo {

namespace {

constexpr std::int64_t kBlockSize = std::int64_t { 1 } << 20;
// Bounds that take in a whole layer. They serve only to be clamped against a page; the length of
// this range does not fit in 64 bits.
constexpr ByteRange kEverywhere { std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max() };

std::int64_t Length(const Bytes& bytes)
{
    return static_cast<std::int64_t>(bytes.size());
}

// Sorts by begin and joins ranges that overlap or touch: 0 to 5 and 5 to 8 become 0 to 8. The
// larger end is kept, so a range inside an earlier one does not shorten it.
std::vector<ByteRange> Merged(std::vector<ByteRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    std::vector<ByteRange> merged;
    for (const ByteRange& range : ranges) {
        if (!merged.empty() && merged.back().end >= range.begin)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

} // namespace

// A byte a line changed before and this one writes with its value keeps the
// line that changed it. from and to lie inside the page.
void PatchLayer::markWritten(Page& page, std::int64_t from, std::int64_t to, std::span<const ByteRange> changed,
    std::int64_t pageStart, std::int64_t line)
{
    std::vector<Mark>& marks = page.marks;
    const auto byBegin = [](const Mark& mark, std::int64_t at) { return mark.begin < at; };
    const auto low = std::lower_bound(marks.begin(), marks.end(), from, byBegin);
    const auto high = std::lower_bound(low, marks.end(), to, byBegin);
    // Bytes from to onward keep their line. Unless a mark already begins there or the page ends,
    // one is added with the line in force, which must be read before the old marks are erased.
    const bool tail = to < kPageSize && (high == marks.end() || high->begin != to);
    const std::int64_t lineAfter = std::prev(high)->line;

    inside_.clear();
    auto current = low != marks.end() && low->begin == from ? low : std::prev(low);
    std::size_t c = 0;
    for (std::int64_t at = from; at < to; ++at) {
        if (std::next(current) != marks.end() && std::next(current)->begin == at)
            ++current;
        // Both at and c only move forward, so changed must be sorted and disjoint. Its ranges are
        // file offsets, while at counts from the page's start.
        while (c < changed.size() && changed[c].end <= pageStart + at)
            ++c;
        const bool changedNow = c < changed.size() && changed[c].begin <= pageStart + at;
        // The earlier line stays only where the byte was changed before and is not changed now. A
        // byte that no line has changed also gets this line, which does not show, because
        // firstChanged looks up marks for changed bytes alone.
        const std::int64_t owner = !changedNow && page.changed[static_cast<std::size_t>(at)] ? current->line : line;
        if (inside_.empty() || inside_.back().line != owner)
            inside_.push_back({ at, owner });
    }
    if (tail)
        inside_.push_back({ to, lineAfter });
    const auto place = marks.erase(low, high);
    const auto index = static_cast<std::size_t>(place - marks.begin());
    marks.insert(place, inside_.begin(), inside_.end());
    // A mark that repeats the line before it says nothing.
    const std::size_t last = index + inside_.size();
    // The mark behind the new ones goes first, so that index still points at the first new mark
    // for the second test.
    if (last < marks.size() && marks[last].line == marks[last - 1].line)
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(last));
    if (index > 0 && marks[index].line == marks[index - 1].line)
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(index));
}

// Splits the line at page boundaries: five bytes that begin two bytes before a boundary put two in
// one page and three at the start of the next. All the bytes are stored and set as written, but
// only those in changed are set as changed. offset must not be negative, or the page arithmetic
// fails.
void PatchLayer::write(
    std::int64_t offset, std::string_view bytes, std::span<const ByteRange> changed, std::int64_t line)
{
    const std::int64_t end = offset + static_cast<std::int64_t>(bytes.size());
    for (std::int64_t pageStart = offset - offset % kPageSize; pageStart < end; pageStart += kPageSize) {
        Page& page = pages_[pageStart / kPageSize];
        const std::int64_t from = std::max(offset, pageStart) - pageStart;
        const std::int64_t to = std::min(end, pageStart + kPageSize) - pageStart;
        std::memcpy(
            page.bytes.data() + from, bytes.data() + (pageStart + from - offset), static_cast<std::size_t>(to - from));
        markWritten(page, from, to, changed, pageStart, line);
        for (std::int64_t at = from; at < to; ++at)
            page.written.set(static_cast<std::size_t>(at));
        for (const ByteRange& range : changed)
            for (std::int64_t at = std::max(range.begin - pageStart, from); at < std::min(range.end - pageStart, to);
                 ++at)
                page.changed.set(static_cast<std::size_t>(at));
    }
}

// Replaces only the bytes this layer has written and leaves the rest of into alone, so into must
// already hold the base and the layers below. Starting at lower_bound skips pages the layer never
// touched.
void PatchLayer::overlay(std::int64_t offset, std::span<char> into) const
{
    const std::int64_t end = offset + static_cast<std::int64_t>(into.size());
    for (auto page = pages_.lower_bound(offset / kPageSize); page != pages_.end() && page->first * kPageSize < end;
         ++page) {
        const std::int64_t pageStart = page->first * kPageSize;
        const std::int64_t from = std::max(offset, pageStart) - pageStart;
        const std::int64_t to = std::min(end, pageStart + kPageSize) - pageStart;
        const Page& bytes = page->second;
        if (bytes.written.all()) {
            std::memcpy(into.data() + (pageStart + from - offset), bytes.bytes.data() + from,
                static_cast<std::size_t>(to - from));
            continue;
        }
        for (std::int64_t at = from; at < to; ++at)
            if (bytes.written[static_cast<std::size_t>(at)])
                into[static_cast<std::size_t>(pageStart + at - offset)] = bytes.bytes[static_cast<std::size_t>(at)];
    }
}

std::optional<ChangedByte> PatchLayer::firstChanged(const ByteRange& range) const
{
    const std::int64_t firstPage = range.begin < 0 ? std::numeric_limits<std::int64_t>::min() : range.begin / kPageSize;
    for (auto page = pages_.lower_bound(firstPage); page != pages_.end() && page->first * kPageSize < range.end;
         ++page) {
        const std::int64_t pageStart = page->first * kPageSize;
        // Clamping to the page comes before the subtraction, so the extreme bounds of kEverywhere
        // do not overflow.
        const std::int64_t from = std::max(range.begin, pageStart) - pageStart;
        const std::int64_t to = std::min(range.end, pageStart + kPageSize) - pageStart;
        const Page& bytes = page->second;
        if (bytes.changed.none())
            continue;
        for (std::int64_t at = from; at < to; ++at) {
            if (!bytes.changed[static_cast<std::size_t>(at)])
                continue;
            // upper_bound finds the first mark that begins after the byte, and the one before it
            // covers the byte. With marks at 0 and 40, byte 39 belongs to the first and byte 40 to
            // the second.
            const auto mark = std::prev(std::upper_bound(bytes.marks.begin(), bytes.marks.end(), at,
                [](std::int64_t offset, const Mark& m) { return offset < m.begin; }));
            return ChangedByte { pageStart + at, mark->line };
        }
    }
    return std::nullopt;
}

// Visits the changed runs in ascending order, cut to within and with at least one unchanged byte
// between them. A run is held in pending until a later byte fails to extend it, so the last one is
// handed over after the loop.
void PatchLayer::forEachChanged(const ByteRange& within, const std::function<void(const ByteRange&)>& visit) const
{
    const std::int64_t firstPage
        = within.begin < 0 ? std::numeric_limits<std::int64_t>::min() : within.begin / kPageSize;
    std::optional<ByteRange> pending; // runs that meet across a page boundary are one
    for (auto page = pages_.lower_bound(firstPage); page != pages_.end() && page->first * kPageSize < within.end;
         ++page) {
        const std::int64_t pageStart = page->first * kPageSize;
        const std::int64_t from = std::max(within.begin, pageStart) - pageStart;
        const std::int64_t to = std::min(within.end, pageStart + kPageSize) - pageStart;
        const std::bitset<kPageSize>& changed = page->second.changed;
        if (changed.none())
            continue;
        for (std::int64_t at = from; at < to; ++at) {
            if (!changed[static_cast<std::size_t>(at)])
                continue;
            const std::int64_t offset = pageStart + at;
            if (pending && pending->end == offset) {
                pending->end = offset + 1;
                continue;
            }
            if (pending)
                visit(*pending);
            pending = ByteRange { offset, offset + 1 };
        }
    }
    if (pending)
        visit(*pending);
}

std::vector<ByteRange> PatchLayer::changedRanges() const
{
    std::vector<ByteRange> ranges;
    forEachChanged(kEverywhere, [&ranges](const ByteRange& range) { ranges.push_back(range); });
    return ranges;
}

// Counts a byte once however many lines of the layer changed it.
std::int64_t PatchLayer::changedByteCount() const
{
    std::int64_t count = 0;
    forEachChanged(kEverywhere, [&count](const ByteRange& range) { count += range.end - range.begin; });
    return count;
}

// The range must lie inside the file; the form that returns Bytes clamps before it calls this one.
// Layers are laid on from first to last, so the latest patch's byte stands.
void PatchedFlash::read(std::int64_t offset, std::int64_t count, Bytes& into) const
{
    const auto at = static_cast<std::size_t>(offset);
    into.assign(reinterpret_cast<const char*>(base_.data()) + at, static_cast<std::size_t>(count));
    for (const auto& [patch, layer] : layers_)
        layer.overlay(offset, into);
}

// Returns how many bytes it filled: fewer than asked for at the end of the file, and 0 when offset
// lies outside it.
std::size_t PatchedFlash::readAt(std::int64_t offset, std::span<std::uint8_t> into) const
{
    if (offset < 0 || offset >= size())
        return 0;
    const auto count
        = static_cast<std::size_t>(std::min<std::int64_t>(size() - offset, static_cast<std::int64_t>(into.size())));
    const std::span<char> bytes(reinterpret_cast<char*>(into.data()), count);
    std::memcpy(bytes.data(), base_.data() + offset, count);
    for (const auto& [patch, layer] : layers_)
        layer.overlay(offset, bytes);
    return count;
}

std::uint8_t PatchedFlash::at(std::int64_t offset) const
{
    return static_cast<std::uint8_t>(read(offset, 1)[0]);
}

// The result has count bytes, with zeros for those outside the file. For offset -4 and count 10 in
// a file of 100 bytes, first is 0 and last is 6, and the six bytes land at places 4 to 9. A
// negative count gives an empty result.
Bytes PatchedFlash::read(std::int64_t offset, std::int64_t count) const
{
    Bytes bytes(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), '\0');
    const std::int64_t first = std::clamp<std::int64_t>(offset, 0, size());
    const std::int64_t last = std::clamp<std::int64_t>(offset + count, 0, size());
    if (first < last) {
        Bytes inside;
        read(first, last - first, inside);
        bytes.replace(static_cast<std::size_t>(first - offset), inside.size(), inside);
    }
    return bytes;
}

// Searches from the last layer down, so the answer is the latest patch that changed the byte, even
// when its value is now the base's again.
std::optional<LineRef> PatchedFlash::changedBy(std::int64_t offset) const
{
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        if (const auto changed = layer->second.firstChanged({ offset, offset + 1 }))
            return LineRef { layer->first, changed->line };
    return std::nullopt;
}

void PatchedFlash::push(int patch, PatchLayer layer)
{
    layers_.emplace_back(patch, std::move(layer));
}

// Gathers the changed runs of all layers, then keeps only the bytes whose final value differs from
// the base. The merge ensures a byte changed by several patches is compared once and in order,
// which lets runs join across block boundaries.
std::vector<ByteRange> PatchedFlash::changedRanges() const
{
    std::vector<ByteRange> written;
    for (const auto& [patch, layer] : layers_) {
        const std::vector<ByteRange> ranges = layer.changedRanges();
        written.insert(written.end(), ranges.begin(), ranges.end());
    }
    // A later patch may have written a byte back to its old value.
    std::vector<ByteRange> differing;
    Bytes bytes;
    for (const ByteRange& range : Merged(std::move(written)))
        for (std::int64_t from = range.begin; from < range.end; from += kBlockSize) {
            read(from, std::min(kBlockSize, range.end - from), bytes);
            for (std::int64_t i = 0; i < Length(bytes); ++i) {
                const std::int64_t at = from + i;
                if (static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)])
                    == base_[static_cast<std::size_t>(at)])
                    continue;
                if (!differing.empty() && differing.back().end == at)
                    differing.back().end = at + 1;
                else
                    differing.push_back({ at, at + 1 });
            }
        }
    return differing;
}

// Goes by the changed bits without comparing values, so it stays true when a later patch restores
// every byte. It is a quick first test; differs compares the values.
bool PatchedFlash::changesAnything() const
{
    return std::any_of(layers_.begin(), layers_.end(),
        [](const auto& layer) { return layer.second.firstChanged(kEverywhere).has_value(); });
}

// Only bytes some layer changed are compared, each with its value under all the layers. The visit
// cannot be broken off, so once found is set the remaining runs pass without a comparison.
bool PatchedFlash::differs(const ByteRange& range) const
{
    bool found = false;
    for (const auto& [patch, layer] : layers_) {
        layer.forEachChanged(range, [&](const ByteRange& changed) {
            for (std::int64_t offset = changed.begin; offset < changed.end && !found; ++offset)
                found = at(offset) != base_[static_cast<std::size_t>(offset)];
        });
        if (found)
            return true;
    }
    return false;
}

// Joins runs of one layer that lie at most gap bytes apart, which keeps the list short. With a gap
// of 10, runs 0 to 5 and 12 to 14 become 0 to 14. Between layers only spans that touch or overlap
// are joined, so the same two runs from different patches stay apart. Values are not compared, and
// a span also covers the unchanged bytes between its runs.
std::vector<ByteRange> PatchedFlash::changedSpans(std::int64_t gap) const
{
    std::vector<ByteRange> spans;
    for (const auto& [patch, layer] : layers_) {
        std::vector<ByteRange> layerSpans;
        layer.forEachChanged(kEverywhere, [&](const ByteRange& changed) {
            if (!layerSpans.empty() && layerSpans.back().end + gap >= changed.begin)
                layerSpans.back().end = changed.end;
            else
                layerSpans.push_back(changed);
        });
        spans.insert(spans.end(), layerSpans.begin(), layerSpans.end());
    }
    return Merged(std::move(spans));
}

std::vector<std::pair<int, std::vector<ByteRange>>> PatchedFlash::rangesByPatch() const
{
    std::vector<std::pair<int, std::vector<ByteRange>>> ranges;
    ranges.reserve(layers_.size());
    for (const auto& [patch, layer] : layers_)
        ranges.emplace_back(patch, layer.changedRanges());
    return ranges;
}

// The same buffer is refilled for each block, so take must copy whatever it needs beyond its call.
// The last block may be shorter, and an empty file gives no call.
void PatchedFlash::forEachBlock(const std::function<void(std::string_view)>& take) const
{
    Bytes block;
    for (std::int64_t offset = 0; offset < size(); offset += kBlockSize) {
        read(offset, std::min(kBlockSize, size() - offset), block);
        take(block);
    }
}

// Puts the whole patched file in memory, unlike the block reads above.
ByteSource PatchedFlash::copy() const
{
    Bytes bytes;
    bytes.reserve(base_.size());
    forEachBlock([&bytes](std::string_view block) { bytes.append(block); });
    return ByteSource::fromBytes(std::move(bytes));
}

} // namespace pictavo
