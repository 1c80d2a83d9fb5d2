#include "patching/patchapplier.h"

// std
#include <algorithm>
#include <map>
#include <optional>

#include "foundations/hextext.h"

namespace pictavo {

namespace {

std::string OffsetText(std::int64_t offset)
{
    std::string text = offset < 0 ? std::string(1, '-') : std::string();
    text += HexText(static_cast<std::uint64_t>(offset < 0 ? -offset : offset), 8);
    return text;
}

Bytes CopyOf(std::span<const std::uint8_t> flash)
{
    return { reinterpret_cast<const char*>(flash.data()), flash.size() };
}

struct ChangedByte {
    std::int64_t offset = 0;
    int line = 0;
};

// The runs of bytes the lines changed so far, each with the line that changed it.
class ChangeMap {
public:
    [[nodiscard]] std::optional<ChangedByte> firstChanged(const ByteRange& range) const
    {
        auto next = runs_.upper_bound(range.begin);
        if (next != runs_.begin()) {
            const auto previous = std::prev(next);
            if (previous->second.end > range.begin)
                return ChangedByte { range.begin, previous->second.line };
        }
        if (next != runs_.end() && next->first < range.end)
            return ChangedByte { next->first, next->second.line };
        return std::nullopt;
    }

    void add(const ByteRange& range, int line) { runs_[range.begin] = { range.end, line }; }

    [[nodiscard]] std::vector<ByteRange> ranges() const
    {
        std::vector<ByteRange> ranges;
        for (const auto& [begin, run] : runs_) {
            // A run that a second line changed again lies inside the first one's.
            if (!ranges.empty() && ranges.back().end >= begin)
                ranges.back().end = std::max(ranges.back().end, run.end);
            else
                ranges.push_back({ begin, run.end });
        }
        return ranges;
    }

private:
    struct Run {
        std::int64_t end = 0;
        int line = 0;
    };
    std::map<std::int64_t, Run> runs_;
};

// The runs inside [offset, offset + written.size()) where written differs from
// what the copy holds.
std::vector<ByteRange> DifferingRuns(const Bytes& copy, std::int64_t offset, const Bytes& written)
{
    std::vector<ByteRange> runs;
    const auto at = static_cast<std::size_t>(offset);
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == copy[at + i])
            continue;
        const std::int64_t byte = offset + static_cast<std::int64_t>(i);
        if (!runs.empty() && runs.back().end == byte)
            runs.back().end = byte + 1;
        else
            runs.push_back({ byte, byte + 1 });
    }
    return runs;
}

class RecordApplier {
public:
    RecordApplier(std::span<const std::uint8_t> flash, PatchDirection direction)
        : direction_(direction), bytes_(CopyOf(flash))
    {
    }

    void apply(const PatchRecord& record)
    {
        const bool reverting = direction_ == PatchDirection::Revert;
        if (reverting && !record.oldBytes)
            return fail(record, "gives no old bytes to write back");
        const Bytes& written = reverting ? *record.oldBytes : record.newBytes;
        const std::optional<Bytes>& expected = reverting ? std::optional<Bytes>(record.newBytes) : record.oldBytes;
        const auto fileSize = static_cast<std::int64_t>(bytes_.size());
        const auto count = static_cast<std::int64_t>(written.size());
        if (record.offset < 0 || record.offset > fileSize - count)
            return fail(record,
                "writes " + OffsetText(record.offset) + " to " + OffsetText(record.offset + count - 1)
                    + ", outside the file of " + HexText(static_cast<std::uint64_t>(fileSize), 8) + " bytes");
        const Bytes found = bytes_.substr(static_cast<std::size_t>(record.offset), written.size());
        if (expected && found != *expected)
            return fail(record,
                std::string(reverting ? "new" : "old") + " bytes " + BytesToHex(*expected, false)
                    + " do not match the file, which holds " + BytesToHex(found, false) + " at "
                    + OffsetText(record.offset));
        const std::vector<ByteRange> runs = DifferingRuns(bytes_, record.offset, written);
        for (const ByteRange& run : runs)
            if (const auto earlier = changes_.firstChanged(run)) {
                fail(record,
                    "changes the byte at " + OffsetText(earlier->offset) + ", which line "
                        + std::to_string(earlier->line) + " changes too");
                break;
            }
        for (const ByteRange& run : runs)
            changes_.add(run, record.line);
        bytes_.replace(static_cast<std::size_t>(record.offset), written.size(), written);
    }

    AppliedPatch take(std::size_t lineCount)
    {
        return { ByteSource::fromBytes(std::move(bytes_)), changes_.ranges(), std::move(problems_), lineCount };
    }

private:
    PatchDirection direction_;
    Bytes bytes_;
    ChangeMap changes_;
    std::vector<PatchProblem> problems_;

    void fail(const PatchRecord& record, std::string message)
    {
        problems_.push_back({ record.line, std::move(message) });
    }
};

} // namespace

AppliedPatch ApplyPatchRecords(
    std::span<const std::uint8_t> flash, std::span<const PatchRecord> records, PatchDirection direction)
{
    RecordApplier applier(flash, direction);
    if (direction == PatchDirection::Apply)
        std::for_each(records.begin(), records.end(), [&](const PatchRecord& r) { applier.apply(r); });
    else
        std::for_each(records.rbegin(), records.rend(), [&](const PatchRecord& r) { applier.apply(r); });
    AppliedPatch patch = applier.take(records.size());
    if (direction == PatchDirection::Revert)
        std::reverse(patch.problems.begin(), patch.problems.end());
    return patch;
}

AppliedPatch ApplyPatchText(std::span<const std::uint8_t> flash, std::string_view text, PatchDirection direction)
{
    PatchContents contents = ReadPatch(text);
    if (!contents.ok()) {
        // A line that could not be read may have been a base offset or a
        // pragma: the lines after it would be applied at a guessed place.
        return { ByteSource::fromBytes(CopyOf(flash)), {}, std::move(contents.problems), 0 };
    }
    return ApplyPatchRecords(flash, contents.records, direction);
}

} // namespace pictavo
