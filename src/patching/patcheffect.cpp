#include "patching/patcheffect.h"

// std
#include <algorithm>
#include <map>

#include "foundations/hextext.h"
#include "fullflash/identity.h"
#include "fullflash/pit.h"
#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

bool Touches(std::span<const ByteRange> changed, const ByteRange& range)
{
    const auto first = std::partition_point(
        changed.begin(), changed.end(), [&](const ByteRange& run) { return run.end <= range.begin; });
    return first != changed.end() && first->begin < range.end;
}

TableEntry EntryFromRow(const PictureRow& row)
{
    return { row.width, row.height, row.typeCode, row.dataOffset };
}

// One fullflash's table, read as opening the fullflash reads it.
struct Table {
    const ByteSource& flash;
    std::vector<TableEntry> entries;
    std::vector<std::int64_t> dataOffsets; // sorted, each once

    explicit Table(const ByteSource& file) : flash(file)
    {
        if (flash.size() < kIdentityBlockEnd)
            return;
        const FullflashIdentity identity = IdentifyFullflash(flash);
        const PitContents contents
            = ReadPIT(flash, identity.pitOffset, EntryLayoutFor(identity.newSGold, identity.model), [](int) {});
        std::transform(contents.rows.begin(), contents.rows.end(), std::back_inserter(entries), EntryFromRow);
        for (const TableEntry& entry : entries)
            dataOffsets.push_back(entry.offset);
        std::sort(dataOffsets.begin(), dataOffsets.end());
        dataOffsets.erase(std::unique(dataOffsets.begin(), dataOffsets.end()), dataOffsets.end());
    }

    [[nodiscard]] std::optional<TableEntry> at(std::size_t number) const
    {
        return number < entries.size() ? std::optional<TableEntry>(entries[number]) : std::nullopt;
    }

    // Up to the next picture's data, or to the end of the file.
    [[nodiscard]] ByteRange slot(const TableEntry& entry) const
    {
        const auto next = std::upper_bound(dataOffsets.begin(), dataOffsets.end(), entry.offset);
        return { entry.offset, next == dataOffsets.end() ? std::max(flash.size(), entry.offset) : *next };
    }
};

// The bytes the picture's decode reads; nullopt when it does not decode from
// bytes inside the file.
std::optional<ByteRange> DecodedData(const ByteSource& flash, const TableEntry& entry, PictureBuffer& buffer)
{
    if (entry.offset >= flash.size() || entry.width <= 0 || entry.height <= 0)
        return std::nullopt;
    const TypeInfo type = TypeInfoFromCode(entry.typeCode);
    ByteCursor data(flash, entry.offset);
    if (DecodePicture(buffer, 0, entry.width, entry.height, type.compressed, type.depth, data) != DecodeStatus::Decoded
        || data.passedEnd())
        return std::nullopt;
    return ByteRange { entry.offset, data.position() };
}

// Only a picture whose slot holds a changed byte is decoded to learn whether
// its own data do; a picture that does not decode counts by its slot.
bool DataTouched(const Table& table, const TableEntry& entry, std::span<const ByteRange> changed, PictureBuffer& buffer)
{
    if (!Touches(changed, table.slot(entry)))
        return false;
    const auto data = DecodedData(table.flash, entry, buffer);
    return !data || Touches(changed, *data);
}

std::vector<ChangedEntry> ChangedEntries(const Table& before, const Table& after, std::span<const ByteRange> changed)
{
    std::vector<ChangedEntry> entries;
    PictureBuffer buffer;
    const std::size_t count = std::max(before.entries.size(), after.entries.size());
    for (std::size_t number = 0; number < count; ++number) {
        ChangedEntry entry { static_cast<int>(number), before.at(number), after.at(number), false };
        if (entry.before == entry.after && !DataTouched(before, *entry.before, changed, buffer)
            && !DataTouched(after, *entry.after, changed, buffer))
            continue;
        entry.decodes = entry.after && DecodedData(after.flash, *entry.after, buffer);
        entries.push_back(entry);
    }
    return entries;
}

// A PNG the patch destroys is named with its old length, one it writes or
// rewrites with its new one.
std::vector<EmbeddedFile> ChangedPngs(
    const ByteSource& original, const ByteSource& patched, std::span<const ByteRange> changed)
{
    std::map<std::int64_t, std::int64_t> lengths;
    for (const ByteSource* flash : { &original, &patched })
        for (const EmbeddedFile& png : FindEmbeddedFiles(flash->view(), KindInfo(EmbeddedKind::Png)))
            if (Touches(changed, { png.offset, png.offset + png.length }))
                lengths[png.offset] = png.length;
    std::vector<EmbeddedFile> pngs;
    pngs.reserve(lengths.size());
    for (const auto& [offset, length] : lengths)
        pngs.push_back({ offset, length });
    return pngs;
}

} // namespace

PatchEffect DescribePatchEffect(
    const ByteSource& original, const ByteSource& patched, std::span<const ByteRange> changed)
{
    if (changed.empty())
        return {};
    const Table before(original);
    const Table after(patched);
    return { ChangedEntries(before, after, changed), ChangedPngs(original, patched, changed) };
}

} // namespace pictavo
