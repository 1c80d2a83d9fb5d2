/*
 * Applies or reverts patches over a fullflash, checking each line against the bytes the file would
 * hold at that moment. CheckPatchSet runs CheckOnePatch for the patches in turn; that reads the
 * lines and hands them to a LineApplier, which gathers the changes in a PatchLayer of its own. The
 * layer is pushed onto the shared PatchedFlash when the patch had no problem, so the next patch is
 * checked against the result. Reverting takes both the patches and the lines within them
 * last-first, and the problems are put back in reading order afterwards. ApplyPatchText,
 * ApplyPatchBytes and ApplyPatchRecords do the same for one patch.
 */
#include "patching/patchapplier.h"

// std
#include <algorithm>

#include "foundations/hextext.h"

namespace pictavo {

namespace {

// The hex digits are made from an unsigned value, so a negative offset is written as its magnitude
// behind a minus sign.
std::string OffsetText(std::int64_t offset)
{
    std::string text = offset < 0 ? std::string(1, '-') : std::string();
    text += HexText(static_cast<std::uint64_t>(offset < 0 ? -offset : offset), 8);
    return text;
}

// The problems of one patch: all counted, the first kShownProblems kept.
class ProblemList {
public:
    ProblemList(std::vector<SetProblem>& kept, int patch, PatchOutcome& outcome)
        : kept_(kept), patch_(patch), outcome_(outcome)
    {
    }

    // Builds the message only when it is kept.
    template <typename Message>
    void add(std::int64_t line, Message message, std::optional<LineRef> by = {}, ByteRange bytes = {})
    {
        // The count rises even when the message is dropped. It lives in the outcome, so two lists
        // made for the same patch share one limit.
        if (outcome_.problems++ < kShownProblems)
            kept_.push_back({ patch_, line, message(), by, bytes });
    }

private:
    std::vector<SetProblem>& kept_;
    int patch_;
    PatchOutcome& outcome_;
};

// One patch line as views into bytes held elsewhere, by a PatchRecord or by StoredLines; these
// must outlive it.
struct LineBytes {
    std::int64_t line = 0;
    std::int64_t offset = 0;
    std::optional<std::string_view> oldBytes;
    std::string_view newBytes;
};

LineBytes ViewOf(const PatchRecord& record)
{
    LineBytes bytes { record.line, record.offset, std::nullopt, record.newBytes };
    if (record.oldBytes)
        bytes.oldBytes = *record.oldBytes;
    return bytes;
}

// The runs inside [offset, offset + written.size()) where written differs from
// what the file holds.
void DifferingRuns(std::string_view found, std::int64_t offset, std::string_view written, std::vector<ByteRange>& runs)
{
    // The caller reuses runs from line to line. Found 11 22 33 44 and written 11 AA BB 44 at 0x100
    // give the single run [0x101, 0x103). Found must be at least as long as written.
    runs.clear();
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == found[i])
            continue;
        const std::int64_t byte = offset + static_cast<std::int64_t>(i);
        if (!runs.empty() && runs.back().end == byte)
            runs.back().end = byte + 1;
        else
            runs.push_back({ byte, byte + 1 });
    }
}

// The lines of one patch, applied in the order they come over what the
// patches before it left.
class LineApplier {
public:
    LineApplier(const PatchedFlash& below, int patch, PatchDirection direction, ProblemList& problems)
        : below_(below), patch_(patch), direction_(direction), problems_(problems)
    {
    }

    // Checks one line and writes it to the layer. A line that has nothing to write back, falls
    // outside the file or does not match is reported and leaves the layer as it was.
    void apply(const LineBytes& record)
    {
        const bool reverting = direction_ == PatchDirection::Revert;
        if (reverting && !record.oldBytes)
            return problems_.add(record.line, [] { return std::string("gives no old bytes to write back"); });
        // Reverting swaps the two sides: the old bytes are written and the new ones are expected.
        // A line applied without old bytes expects nothing and is written unchecked.
        const std::string_view written = reverting ? *record.oldBytes : record.newBytes;
        const std::optional<std::string_view> expected
            = reverting ? std::optional<std::string_view>(record.newBytes) : record.oldBytes;
        const std::int64_t fileSize = below_.size();
        const auto count = static_cast<std::int64_t>(written.size());
        // The count is taken from the file size rather than added to the offset, so a huge offset
        // cannot overflow the test. In a file of 0x100 bytes, 16 bytes fit at 0xF0 but not at
        // 0xF1.
        if (record.offset < 0 || record.offset > fileSize - count)
            return problems_.add(record.line, [&] {
                return "writes " + OffsetText(record.offset) + " to " + OffsetText(record.offset + count - 1)
                    + ", outside the file of " + HexText(static_cast<std::uint64_t>(fileSize), 8) + " bytes";
            });
        // First the bytes as the patches before left them, then this patch's own changes on top;
        // the other way round, the read would hide what earlier lines wrote.
        below_.read(record.offset, count, found_);
        layer_.overlay(record.offset, found_);
        if (expected && found_ != *expected)
            return problems_.add(
                record.line,
                [&] {
                    return std::string(reverting ? "new" : "old") + " bytes " + QuotedBytes(*expected)
                        + " do not match the file, which holds " + QuotedBytes(found_) + " at "
                        + OffsetText(record.offset);
                },
                earlierChange(record.offset, *expected), ByteRange { record.offset, record.offset + count });
        // Bytes that already hold the written value are in no run, so a line that repeats an
        // earlier line's value is not reported as changing it again.
        DifferingRuns(found_, record.offset, written, runs_);
        for (const ByteRange& run : runs_)
            if (const auto earlier = layer_.firstChanged(run)) {
                problems_.add(record.line, [&] {
                    return "changes the byte at " + OffsetText(earlier->offset) + ", which line "
                        + std::to_string(earlier->line) + " changes too";
                });
                // One such report a line is enough. The line is still written, so the lines after
                // it are checked against its bytes.
                break;
            }
        layer_.write(record.offset, written, runs_, record.line);
    }

    // Moves the layer out, so no line may be applied afterwards.
    PatchLayer take() { return std::move(layer_); }

private:
    const PatchedFlash& below_;
    int patch_;
    PatchDirection direction_;
    ProblemList& problems_;
    PatchLayer layer_;
    Bytes found_;
    std::vector<ByteRange> runs_;

    // The line that changed the first byte found different from the one
    // expected that a line changed at all.
    std::optional<LineRef> earlierChange(std::int64_t offset, std::string_view expected) const
    {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected[i] == found_[i])
                continue;
            const std::int64_t at = offset + static_cast<std::int64_t>(i);
            // This patch's own layer lies on top of the earlier patches, so it is asked first.
            if (const auto own = layer_.firstChanged({ at, at + 1 }))
                return LineRef { patch_, own->line };
            if (const auto earlier = below_.changedBy(at))
                return earlier;
        }
        return std::nullopt;
    }
};

// The lines of a patch kept to be applied last-first: their bytes side by
// side in one string.
class StoredLines {
public:
    // Keeps the old bytes, if any, followed by the new ones. One count serves both, so they must
    // be equally long.
    void add(const PatchRecord& record)
    {
        lines_.push_back(
            { record.line, record.offset, bytes_.size(), record.newBytes.size(), record.oldBytes.has_value() });
        if (record.oldBytes)
            bytes_ += *record.oldBytes;
        bytes_ += record.newBytes;
    }

    void applyLastFirst(LineApplier& applier) const
    {
        // Where two lines changed the same byte, undoing the later one first brings back the value
        // the earlier one wrote, which that line then expects to find.
        for (auto line = lines_.rbegin(); line != lines_.rend(); ++line) {
            const std::string_view bytes = std::string_view(bytes_).substr(line->at);
            LineBytes view { line->line, line->offset, std::nullopt, bytes.substr(0, line->count) };
            // With old bytes the first count bytes are those, and the new ones follow: at 10 with
            // count 2, the old bytes are 10 and 11 and the new ones 12 and 13.
            if (line->hasOld) {
                view.oldBytes = view.newBytes;
                view.newBytes = bytes.substr(line->count, line->count);
            }
            applier.apply(view);
        }
    }

private:
    struct Stored {
        std::int64_t line = 0;
        std::int64_t offset = 0;
        // An index into bytes_, not a pointer, since the string may move as it grows.
        std::size_t at = 0;
        std::size_t count = 0;
        bool hasOld = false;
    };
    std::vector<Stored> lines_;
    Bytes bytes_;
};

// Reads one patch to its end, so that all its unreadable lines are reported, and adds its problems
// and outcome to check. Applying works line by line while reading; reverting has to store the
// lines first, as it begins with the last.
void CheckOnePatch(PatchSetCheck& check, int patch, const RandomAccessBytes& text, const PatchSetOptions& options)
{
    PatchOutcome outcome;
    const bool reverting = options.direction == PatchDirection::Revert;
    std::vector<SetProblem> readProblems;
    std::vector<SetProblem> applyProblems;
    ProblemList reading(readProblems, patch, outcome);
    // When applying, both lists fill the same vector, which keeps reading and applying problems in
    // line order. When reverting, the applying problems come backwards and need a vector of their
    // own to be turned round.
    ProblemList applying(reverting ? applyProblems : readProblems, patch, outcome);
    LineApplier applier(check.patched, patch, options.direction, applying);
    StoredLines stored;
    PatchLines lines(text);
    PatchLineReader reader;
    // A line that could not be read may have been a base offset or a pragma:
    // the lines after it would be applied at a guessed place.
    bool readable = true;
    std::string_view line;
    while (lines.next(line)) {
        switch (reader.read(lines.number(), line)) {
        case PatchLineReader::Kind::Problem:
            reading.add(reader.problem().line, [&] { return reader.problem().message; });
            readable = false;
            break;
        case PatchLineReader::Kind::Record:
            // Counted even after an unreadable line, when records are no longer applied.
            ++outcome.lines;
            if (readable && reverting)
                stored.add(reader.record());
            else if (readable)
                applier.apply(ViewOf(reader.record()));
            break;
        case PatchLineReader::Kind::Pragma:
        case PatchLineReader::Kind::Nothing:
            break;
        }
    }
    if (readable && reverting) {
        stored.applyLastFirst(applier);
        std::reverse(applyProblems.begin(), applyProblems.end());
        readProblems.insert(readProblems.end(), applyProblems.begin(), applyProblems.end());
    }
    // Asked when nothing else is wrong, so a patch whose lines could not be read is not also
    // called empty.
    if (options.lineRequired && outcome.lines == 0 && outcome.ok())
        reading.add(0, [] { return std::string("the patch has no line"); });
    check.problems.insert(check.problems.end(), readProblems.begin(), readProblems.end());
    PatchLayer layer = applier.take();
    // A patch with a problem leaves no trace in patched: the patches after it are checked as if it
    // were not there. The bytes are counted before the layer is moved away.
    if (outcome.ok()) {
        outcome.bytes = layer.changedByteCount();
        check.patched.push(patch, std::move(layer));
    }
    check.patches.push_back(outcome);
}

std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// Narrows a check of one patch to the simpler result; the line that caused a mismatch and its byte
// range are dropped. The check must hold at least one outcome.
AppliedPatch SinglePatch(PatchSetCheck check)
{
    AppliedPatch applied { std::move(check.patched), {}, check.patches.front().lines };
    for (SetProblem& problem : check.problems)
        applied.problems.push_back({ problem.line, std::move(problem.message) });
    return applied;
}

} // namespace

bool PatchSetCheck::ok() const
{
    // An empty set of patches counts as ok.
    return std::all_of(patches.begin(), patches.end(), [](const PatchOutcome& patch) { return patch.ok(); });
}

PatchSetCheck CheckPatchSet(
    std::span<const std::uint8_t> flash, std::span<const RandomAccessBytes* const> patches, PatchSetOptions options)
{
    PatchSetCheck check(flash);
    const int count = static_cast<int>(patches.size());
    if (options.direction == PatchDirection::Apply) {
        for (int patch = 0; patch < count; ++patch)
            CheckOnePatch(check, patch, *patches[static_cast<std::size_t>(patch)], options);
        return check;
    }
    // Later patches lie on top, so they come off first: of three, patch 2 is reverted, then 1,
    // then 0, each checked against the file without those already taken off.
    for (int patch = count - 1; patch >= 0; --patch)
        CheckOnePatch(check, patch, *patches[static_cast<std::size_t>(patch)], options);
    // Reported in the order given, as the patches were named.
    std::reverse(check.patches.begin(), check.patches.end());
    // The sort must be stable: it compares patch numbers alone, and the problems of one patch are
    // already in line order.
    std::stable_sort(check.problems.begin(), check.problems.end(),
        [](const SetProblem& a, const SetProblem& b) { return a.patch < b.patch; });
    return check;
}

AppliedPatch ApplyPatchText(std::span<const std::uint8_t> flash, std::string_view text, PatchDirection direction)
{
    return ApplyPatchBytes(flash, SpanBytes(BytesOf(text)), direction);
}

AppliedPatch ApplyPatchBytes(
    std::span<const std::uint8_t> flash, const RandomAccessBytes& text, PatchDirection direction)
{
    const RandomAccessBytes* const patches[] = { &text };
    return SinglePatch(CheckPatchSet(flash, patches, { direction, false }));
}

AppliedPatch ApplyPatchRecords(
    std::span<const std::uint8_t> flash, std::span<const PatchRecord> records, PatchDirection direction)
{
    // The records are all in memory, so reverting walks them backwards and needs no StoredLines.
    // Their problems go straight into check as patch 0.
    PatchSetCheck check(flash);
    PatchOutcome outcome;
    outcome.lines = static_cast<std::int64_t>(records.size());
    ProblemList problems(check.problems, 0, outcome);
    LineApplier applier(check.patched, 0, direction, problems);
    if (direction == PatchDirection::Apply)
        std::for_each(records.begin(), records.end(), [&](const PatchRecord& r) { applier.apply(ViewOf(r)); });
    else
        std::for_each(records.rbegin(), records.rend(), [&](const PatchRecord& r) { applier.apply(ViewOf(r)); });
    // Found last-first, so turned back into the order of the records.
    if (direction == PatchDirection::Revert)
        std::reverse(check.problems.begin(), check.problems.end());
    if (outcome.ok())
        check.patched.push(0, applier.take());
    check.patches.push_back(outcome);
    return SinglePatch(std::move(check));
}

} // namespace pictavo
