/*
 * Makes a patch for one fullflash anew for the state that installed patches leave. The patch is
 * taken apart into changed entries with their pictures, PNGs and other lines; the pictures are
 * placed again by the patch maker, while the PNGs and other lines stay at their offsets with old
 * bytes read from the installed state. Whatever an installed patch changed too leads to a refusal.
 * The finished text is applied to that state as a test before it is returned with the old and new
 * place of each picture.
 */
#include "patching/rebase.h"

// std
#include <algorithm>

#include "foundations/hextext.h"
#include "patching/flashtable.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"
#include "patching/patchmaker.h"
#include "patching/patchreader.h"
#include "patching/patchreport.h"
#include "patching/patchtext.h"
#include "picture/gpffile.h"

namespace pictavo {

namespace {

struct Table {
    EntryLayout layout = EntryLayout::Short;
    std::vector<PictureRow> rows;
};

// The layout follows from the identity found in the bytes themselves, so each state is read by its
// own identity, layout and table position.
Table TableOf(const ByteSource& flash)
{
    const FullflashIdentity identity = IdentifyFullflash(flash);
    Table table;
    table.layout = EntryLayoutFor(identity.newSGold, identity.model);
    table.rows = ReadPIT(flash, identity.pitOffset, table.layout, [](int) {}).rows;
    return table;
}

ByteRange RangeOf(const PatchRecord& record)
{
    return { record.offset, record.offset + static_cast<std::int64_t>(record.newBytes.size()) };
}

// The first byte of range an installed patch changed, with its line.
std::optional<LineRef> InstalledChange(const PatchedFlash& installed, const ByteRange& range)
{
    // The quick test spares the walk through bytes that are equal. The walk can still end without
    // a line, so a caller that gets nullopt knows only that no line was found.
    if (!installed.differs(range))
        return std::nullopt;
    for (std::int64_t at = range.begin; at < range.end; ++at)
        if (const auto line = installed.changedBy(at))
            return line;
    return std::nullopt;
}

std::string OffsetText(std::int64_t offset)
{
    return HexText(static_cast<std::uint64_t>(offset), 8);
}

// The lines of the patch that belong to what it changes: the entries and
// their pictures, the PNGs; the rest are kept as they are.
struct Parts {
    // The order of ranges is fixed, as RebasePatch takes the table bytes as ranges[0] and the old
    // slot as ranges[2]. A firstLine of 0 means that no line has been assigned yet.
    struct Entry {
        int number = 0;
        std::vector<ByteRange> ranges; // its table bytes, its new data, its old slot
        std::int64_t firstLine = 0;
        Bytes gpf2File;
        std::int64_t placedAt = 0; // in the patch
    };
    struct Png {
        ByteRange range; // the lines' bytes
        std::int64_t firstLine = 0;
    };
    std::vector<Entry> entries;
    std::vector<Png> pngs;
    // These point into the records of the patch that was read, which must stay alive and unchanged
    // as long as the parts are used.
    std::vector<const PatchRecord*> others;
};

bool Touches(std::span<const ByteRange> ranges, const ByteRange& range)
{
    return std::any_of(
        ranges.begin(), ranges.end(), [&](const ByteRange& owned) { return owned.overlaps(range.begin, range.end); });
}

} // namespace

std::variant<RebasedPatch, RebaseRefusal> RebasePatch(const RebaseInputs& inputs)
{
    const ByteSource& flash = *inputs.flash;
    const ByteSource patched = inputs.withPatch->copy();
    const ByteSource state = inputs.installed->copy();
    const Table before = TableOf(flash);
    const Table after = TableOf(patched);
    const Table there = TableOf(state);
    const PatchContents contents = ReadPatch(inputs.patchText);
    const PatchEffect effect = DescribePatchEffect(flash, *inputs.withPatch);
    const int entrySize = EntrySize(before.layout);

    Parts parts;
    for (const ChangedEntry& changed : effect.entries) {
        const auto row = static_cast<std::size_t>(changed.number);
        // The entry number is used as an index into three tables, and one of them may be shorter.
        // The steps below index the rows again without a test and rely on this one.
        if (!changed.after || row >= after.rows.size() || row >= there.rows.size() || row >= before.rows.size())
            return RebaseRefusal { 0, std::nullopt,
                "entry " + std::to_string(changed.number) + " is not in the table of every fullflash" };
        const PictureRow& newRow = after.rows[row];
        const FlashTable newTable { patched.view(), after.layout, after.rows };
        // The length of the new picture is not in the table, so it is found from the patched
        // bytes. Without it neither the picture's lines nor its file could be cut out.
        const std::int64_t size = StoredDataSize(newTable, row);
        if (size <= 0)
            return RebaseRefusal { 0, std::nullopt,
                "the new picture of entry " + std::to_string(changed.number) + " does not decode" };
        const PictureRow& oldRow = before.rows[row];
        const FlashTable oldTable { flash.view(), before.layout, before.rows };
        Parts::Entry entry;
        entry.number = changed.number;
        entry.placedAt = newRow.dataOffset;
        entry.ranges
            = { { oldRow.entryOffset, oldRow.entryOffset + entrySize }, { newRow.dataOffset, newRow.dataOffset + size },
                  { oldRow.dataOffset, oldRow.dataOffset + DataSlot(oldTable, row) } };
        const GpfHeader header { static_cast<std::int16_t>(newRow.width), static_cast<std::int16_t>(newRow.height),
            static_cast<std::int16_t>(newRow.typeCode), static_cast<std::int16_t>(changed.number), true };
        // The picture is turned back into a single-picture file, header first and padded to 16, so
        // that the patch maker can place it like any other replacement.
        entry.gpf2File = GpfHeaderBytes(header) + patched.read(newRow.dataOffset, size) + PaddingTo16(size);
        parts.entries.push_back(std::move(entry));
    }
    std::vector<ByteRange> pngRanges;
    for (const EmbeddedFile& png : effect.pngs)
        pngRanges.push_back({ png.offset, png.offset + png.length });

    // Each line goes to one owner: an entry first, then a PNG, else the others. Lines of an entry
    // are not copied over, since the patch maker writes the entry and its data again; a line taken
    // for an entry by mistake would be lost.
    for (const PatchRecord& record : contents.records) {
        const ByteRange range = RangeOf(record);
        auto owner = std::find_if(parts.entries.begin(), parts.entries.end(),
            [&](const Parts::Entry& entry) { return Touches(entry.ranges, range); });
        if (owner != parts.entries.end()) {
            if (owner->firstLine == 0)
                owner->firstLine = record.line;
            continue;
        }
        if (Touches(pngRanges, range)) {
            // Ranges that only meet are joined too: lines for 0x1000 to 0x1010 and 0x1010 to
            // 0x1020 become one PNG range of 0x1000 to 0x1020. The range follows the lines, so it
            // may reach past the PNG's own end.
            const auto png = std::find_if(parts.pngs.begin(), parts.pngs.end(),
                [&](const Parts::Png& p) { return p.range.end >= range.begin && range.end >= p.range.begin; });
            if (png == parts.pngs.end())
                parts.pngs.push_back({ range, record.line });
            else
                png->range = { std::min(png->range.begin, range.begin), std::max(png->range.end, range.end) };
            continue;
        }
        parts.others.push_back(&record);
    }

    // What an installed patch changed too cannot be moved.
    for (const Parts::Entry& entry : parts.entries) {
        const auto row = static_cast<std::size_t>(entry.number);
        const ByteRange table = entry.ranges[0];
        const ByteRange oldData = entry.ranges[2];
        // The new place of the picture, ranges[1], is left out on purpose of these tests: an
        // installed patch may well occupy it, and the picture gets a new place anyway. The old
        // entry and slot must be untouched, because the new entry replaces them.
        const bool sameEntry = there.rows[row] == before.rows[row];
        const auto change = InstalledChange(*inputs.installed, table);
        const auto dataChange = change ? change : InstalledChange(*inputs.installed, oldData);
        if (!sameEntry || change || dataChange)
            return RebaseRefusal { entry.firstLine, dataChange,
                "entry " + std::to_string(entry.number) + " is changed by an installed patch too" };
    }
    for (const Parts::Png& png : parts.pngs)
        if (const auto change = InstalledChange(*inputs.installed, png.range))
            return RebaseRefusal { png.firstLine, change,
                "the PNG at " + OffsetText(png.range.begin) + " is changed by an installed patch too" };
    std::string kept;
    // The new bytes come from the patched fullflash and the old ones from the installed state, cut
    // into lines afresh.
    for (const Parts::Png& png : parts.pngs)
        kept += DataLines(state, png.range.begin, patched.read(png.range.begin, png.range.end - png.range.begin));
    for (const PatchRecord* record : parts.others) {
        const Bytes found = state.read(record->offset, static_cast<std::int64_t>(record->newBytes.size()));
        // A line that names old bytes must find them in the installed state. One that names none
        // is given the bytes found there, so it always has old bytes in the new patch.
        if (record->oldBytes && found != *record->oldBytes)
            return RebaseRefusal { record->line, InstalledChange(*inputs.installed, RangeOf(*record)),
                "old bytes " + QuotedBytes(*record->oldBytes) + " do not match, which hold " + QuotedBytes(found)
                    + " at " + OffsetText(record->offset) };
        kept += PatchLine(record->offset, found, record->newBytes);
    }

    std::vector<EntryReplacement> replacements;
    for (const Parts::Entry& entry : parts.entries)
        replacements.push_back({ entry.number, entry.gpf2File });
    const FullflashIdentity identity = IdentifyFullflash(state);
    // The installed state takes the part of the fullflash here: its bytes, table and identity go
    // to the patch maker, together with the lines kept so far and the names of the installed
    // patches.
    const PatchInputs patchInputs { { state.view(), there.layout, there.rows }, replacements, kept,
        inputs.freeSpacePosition, inputs.caption, identity,
        { inputs.installedPatches.begin(), inputs.installedPatches.end() } };
    MadePatch made = MakePatch(patchInputs);
    if (const auto* noRoom = std::get_if<NoFreeSpace>(&made))
        return RebaseRefusal { 0, std::nullopt,
            "no free flash there for the picture of entry " + std::to_string(noRoom->number) };
    if (const auto* refused = std::get_if<SizeNotDescribable>(&made))
        return RebaseRefusal { 0, std::nullopt,
            "the picture of entry " + std::to_string(refused->number) + " has a size the table cannot hold" };
    if (const auto* undecodable = std::get_if<UndecodableReplacement>(&made))
        return RebaseRefusal { 0, std::nullopt,
            "the picture of entry " + std::to_string(undecodable->number) + " does not decode" };
    // The three refusals are ruled out above, so the document is what is left; std::get would
    // throw on anything else.
    RebasedPatch rebased { std::move(std::get<PatchDocument>(made).text), {} };
    // The moved patch is checked on the state it is made for, and may change
    // no byte an installed patch changed.
    const AppliedPatch check = ApplyPatchText(state.view(), rebased.text, PatchDirection::Apply);
    if (!check.ok())
        return RebaseRefusal { 0, std::nullopt,
            "the moved patch does not apply: " + ProblemLine(check.problems.front()) };
    // A patch that applies can still undo an installed one, as its old bytes were read after that
    // one. If an installed patch turned 00 into AA and a line without old bytes writes 55 there,
    // the new line reads AA to 55 and applies; only this loop catches it.
    for (const ByteRange& range : check.changed())
        if (const auto change = InstalledChange(*inputs.installed, range))
            return RebaseRefusal { 0, change,
                "the moved patch would change the bytes from " + OffsetText(range.begin)
                    + ", which an installed patch changed" };
    // The new places are read from the table of the patched result, not from the plan, so they are
    // what the new entries really point to.
    const Table moved = TableOf(check.patched.copy());
    for (const Parts::Entry& entry : parts.entries) {
        const auto row = static_cast<std::size_t>(entry.number);
        if (row < moved.rows.size())
            rebased.moves.push_back({ entry.number, entry.placedAt, moved.rows[row].dataOffset });
    }
    return rebased;
}

} // namespace pictavo
