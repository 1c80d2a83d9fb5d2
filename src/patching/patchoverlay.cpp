#include "patching/patchoverlay.h"

// std
#include <algorithm>
#include <cstring>

namespace pictavo {

namespace {

constexpr std::int64_t kBlockSize = std::int64_t { 1 } << 20;

std::int64_t Length(const Bytes& bytes)
{
    return static_cast<std::int64_t>(bytes.size());
}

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

PatchLayer::RunIterator PatchLayer::joinedRun(std::int64_t begin, std::int64_t end)
{
    auto first = runs_.upper_bound(begin);
    if (first != runs_.begin()) {
        const auto previous = std::prev(first);
        if (previous->first + Length(previous->second.bytes) >= begin)
            first = previous;
    }
    const RunIterator target
        = first != runs_.end() && first->first <= begin ? first : runs_.emplace_hint(first, begin, Run {});
    Run& run = target->second;
    const std::int64_t runBegin = target->first;
    const auto coverUpTo = [&](std::int64_t to) {
        const std::int64_t runEnd = runBegin + Length(run.bytes);
        if (to <= runEnd)
            return;
        run.marks.push_back({ runEnd, kGap });
        run.bytes.resize(static_cast<std::size_t>(to - runBegin));
    };
    for (auto next = std::next(target); next != runs_.end() && next->first <= end; next = runs_.erase(next)) {
        coverUpTo(next->first);
        run.bytes += next->second.bytes;
        run.marks.insert(run.marks.end(), next->second.marks.begin(), next->second.marks.end());
    }
    coverUpTo(end);
    return target;
}

void PatchLayer::markWritten(
    Run& run, std::int64_t runBegin, const ByteRange& written, std::span<const ByteRange> changed, std::int64_t line)
{
    std::vector<Mark>& marks = run.marks;
    const std::int64_t runEnd = runBegin + Length(run.bytes);
    const auto byBegin = [](const Mark& mark, std::int64_t at) { return mark.begin < at; };
    const auto low = std::lower_bound(marks.begin(), marks.end(), written.begin, byBegin);
    const auto high = std::lower_bound(low, marks.end(), written.end, byBegin);
    // The first mark lies at the run's begin, at or before the written range.
    auto current = low != marks.end() && low->begin == written.begin ? low : std::prev(low);
    const bool tail = written.end < runEnd && (high == marks.end() || high->begin != written.end);
    const std::int64_t lineAfter = std::prev(high)->line;

    std::vector<Mark> inside;
    std::size_t c = 0;
    for (std::int64_t at = written.begin; at < written.end;) {
        const std::int64_t markEnd = std::next(current) != marks.end() ? std::next(current)->begin : runEnd;
        const bool inChanged = c < changed.size() && changed[c].begin <= at;
        const std::int64_t changeEdge
            = c < changed.size() ? (inChanged ? changed[c].end : changed[c].begin) : written.end;
        const std::int64_t stop = std::min({ markEnd, changeEdge, written.end });
        const std::int64_t owner = inChanged ? line : std::max<std::int64_t>(current->line, 0);
        if (inside.empty() || inside.back().line != owner)
            inside.push_back({ at, owner });
        at = stop;
        if (at == markEnd && std::next(current) != marks.end())
            ++current;
        if (inChanged && at == changed[c].end)
            ++c;
    }
    if (tail)
        inside.push_back({ written.end, lineAfter });
    const auto place = marks.erase(low, high);
    const auto index = static_cast<std::size_t>(place - marks.begin());
    marks.insert(place, inside.begin(), inside.end());
    // A mark that repeats the line before it says nothing.
    const std::size_t last = index + inside.size();
    if (last < marks.size() && marks[last].line == marks[last - 1].line)
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(last));
    if (index > 0 && marks[index].line == marks[index - 1].line)
        marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(index));
}

void PatchLayer::write(
    std::int64_t offset, std::string_view bytes, std::span<const ByteRange> changed, std::int64_t line)
{
    if (bytes.empty())
        return;
    const ByteRange written { offset, offset + static_cast<std::int64_t>(bytes.size()) };
    const RunIterator run = joinedRun(written.begin, written.end);
    std::memcpy(run->second.bytes.data() + (offset - run->first), bytes.data(), bytes.size());
    markWritten(run->second, run->first, written, changed, line);
}

void PatchLayer::overlay(std::int64_t offset, std::span<char> into) const
{
    const std::int64_t end = offset + static_cast<std::int64_t>(into.size());
    auto run = runs_.upper_bound(offset);
    if (run != runs_.begin())
        --run;
    for (; run != runs_.end() && run->first < end; ++run) {
        const std::int64_t from = std::max(offset, run->first);
        const std::int64_t to = std::min(end, run->first + Length(run->second.bytes));
        if (from < to)
            std::memcpy(into.data() + (from - offset), run->second.bytes.data() + (from - run->first),
                static_cast<std::size_t>(to - from));
    }
}

std::optional<ChangedByte> PatchLayer::firstChanged(const ByteRange& range) const
{
    auto run = runs_.upper_bound(range.begin);
    if (run != runs_.begin())
        --run;
    for (; run != runs_.end() && run->first < range.end; ++run) {
        const std::vector<Mark>& marks = run->second.marks;
        const std::int64_t runEnd = run->first + Length(run->second.bytes);
        const std::int64_t from = std::max(range.begin, run->first);
        auto mark = std::prev(std::upper_bound(
            marks.begin(), marks.end(), from, [](std::int64_t at, const Mark& m) { return at < m.begin; }));
        for (; mark != marks.end() && mark->begin < std::min(range.end, runEnd); ++mark) {
            const std::int64_t markEnd = std::next(mark) != marks.end() ? std::next(mark)->begin : runEnd;
            if (mark->line > 0 && markEnd > from)
                return ChangedByte { std::max(mark->begin, from), mark->line };
        }
    }
    return std::nullopt;
}

void PatchLayer::forEachChanged(const std::function<void(const ByteRange&, std::int64_t line)>& visit) const
{
    for (const auto& [begin, run] : runs_) {
        const std::int64_t runEnd = begin + Length(run.bytes);
        for (std::size_t i = 0; i < run.marks.size(); ++i)
            if (run.marks[i].line > 0)
                visit({ run.marks[i].begin, i + 1 < run.marks.size() ? run.marks[i + 1].begin : runEnd },
                    run.marks[i].line);
    }
}

std::vector<ByteRange> PatchLayer::changedRanges() const
{
    std::vector<ByteRange> ranges;
    forEachChanged([&ranges](const ByteRange& range, std::int64_t) {
        if (!ranges.empty() && ranges.back().end == range.begin)
            ranges.back().end = range.end;
        else
            ranges.push_back(range);
    });
    return ranges;
}

std::int64_t PatchLayer::changedByteCount() const
{
    std::int64_t count = 0;
    forEachChanged([&count](const ByteRange& range, std::int64_t) { count += range.end - range.begin; });
    return count;
}

void PatchedFlash::read(std::int64_t offset, std::int64_t count, Bytes& into) const
{
    const auto at = static_cast<std::size_t>(offset);
    into.assign(reinterpret_cast<const char*>(base_.data()) + at, static_cast<std::size_t>(count));
    for (const auto& [patch, layer] : layers_)
        layer.overlay(offset, into);
}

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
    for (const ByteRange& range : Merged(std::move(written))) {
        read(range.begin, range.end - range.begin, bytes);
        for (std::int64_t i = 0; i < Length(bytes); ++i) {
            const std::int64_t at = range.begin + i;
            if (static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]) == base_[static_cast<std::size_t>(at)])
                continue;
            if (!differing.empty() && differing.back().end == at)
                differing.back().end = at + 1;
            else
                differing.push_back({ at, at + 1 });
        }
    }
    return differing;
}

std::vector<std::pair<int, std::vector<ByteRange>>> PatchedFlash::rangesByPatch() const
{
    std::vector<std::pair<int, std::vector<ByteRange>>> ranges;
    ranges.reserve(layers_.size());
    for (const auto& [patch, layer] : layers_)
        ranges.emplace_back(patch, layer.changedRanges());
    return ranges;
}

void PatchedFlash::forEachBlock(const std::function<void(std::string_view)>& take) const
{
    Bytes block;
    for (std::int64_t offset = 0; offset < size(); offset += kBlockSize) {
        read(offset, std::min(kBlockSize, size() - offset), block);
        take(block);
    }
}

ByteSource PatchedFlash::copy() const
{
    Bytes bytes;
    bytes.reserve(base_.size());
    forEachBlock([&bytes](std::string_view block) { bytes.append(block); });
    return ByteSource::fromBytes(std::move(bytes));
}

} // namespace pictavo
