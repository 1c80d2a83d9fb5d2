#include "patching/patcheffect.h"

// std
#include <algorithm>
#include <map>
#include <span>

#include "fullflash/identity.h"
#include "fullflash/pit.h"
#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {

// What a picture's data can take at most, compressed or not, before a decode
// from a part of the file is tried again on a larger part.
constexpr std::int64_t kPictureReach = std::int64_t { 1 } << 20;

TableEntry EntryFromRow(const PictureRow& row)
{
    return { row.width, row.height, row.typeCode, row.dataOffset };
}

// A fullflash's table, read as opening the fullflash reads it.
struct Table {
    std::int64_t fileSize = 0;
    std::vector<TableEntry> entries;
    std::vector<std::int64_t> dataOffsets; // sorted, each once

    Table(std::int64_t size, const PitContents& contents) : fileSize(size)
    {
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
        return { entry.offset, next == dataOffsets.end() ? std::max(fileSize, entry.offset) : *next };
    }
};

EntryLayout LayoutOf(const FullflashIdentity& identity)
{
    return EntryLayoutFor(identity.newSGold, identity.model);
}

Table OriginalTable(const ByteSource& flash)
{
    if (flash.size() < kIdentityBlockEnd)
        return { flash.size(), {} };
    const FullflashIdentity identity = IdentifyFullflash(flash);
    return { flash.size(), ReadPIT(flash, identity.pitOffset, LayoutOf(identity), [](int) {}) };
}

// The table is read from a copy of the bytes it can take at most.
Table PatchedTable(const PatchedFlash& flash)
{
    if (flash.size() < kIdentityBlockEnd)
        return { flash.size(), {} };
    const FullflashIdentity identity = IdentifyFullflashOf(flash);
    const EntryLayout layout = LayoutOf(identity);
    const std::int64_t tableBytes = static_cast<std::int64_t>(EntryLimit(layout) + 1) * EntrySize(layout);
    const ByteSource table = ByteSource::fromBytes(flash.read(identity.pitOffset, tableBytes));
    return { flash.size(), ReadPIT(table, 0, layout, [](int) {}) };
}

struct Decoded {
    std::optional<std::int64_t> length; // of the data the decode read; nullopt when it failed
    bool passedEnd = false; // it ran out of bytes
};

Decoded DecodedLength(const ByteSource& picture, std::int64_t start, const TableEntry& entry)
{
    PictureBuffer buffer;
    const TypeInfo type = TypeInfoFromCode(entry.typeCode);
    ByteCursor data(picture, start);
    const DecodeStatus status = DecodePicture(buffer, 0, entry.width, entry.height, type.compressed, type.depth, data);
    if (data.passedEnd())
        return { std::nullopt, true };
    if (status != DecodeStatus::Decoded)
        return {};
    return { data.position() - start, false };
}

// The bytes the picture's decode reads; nullopt when it does not decode from
// bytes inside the file.
class PictureData {
public:
    virtual ~PictureData() = default;
    [[nodiscard]] virtual std::optional<ByteRange> of(const TableEntry& entry) const = 0;
};

bool Placed(const TableEntry& entry, std::int64_t fileSize)
{
    return entry.offset >= 0 && entry.offset < fileSize && entry.width > 0 && entry.height > 0;
}

class OriginalData final : public PictureData {
public:
    explicit OriginalData(const ByteSource& flash) : flash_(flash) { }
    [[nodiscard]] std::optional<ByteRange> of(const TableEntry& entry) const override
    {
        if (!Placed(entry, flash_.size()))
            return std::nullopt;
        const auto length = DecodedLength(flash_, entry.offset, entry).length;
        return length ? std::optional<ByteRange>({ entry.offset, entry.offset + *length }) : std::nullopt;
    }

private:
    const ByteSource& flash_;
};

// The picture's bytes are copied out of the patched file, a larger part each
// time the decode runs past the part's end before the file's.
class PatchedData final : public PictureData {
public:
    explicit PatchedData(const PatchedFlash& flash) : flash_(flash) { }
    [[nodiscard]] std::optional<ByteRange> of(const TableEntry& entry) const override
    {
        if (!Placed(entry, flash_.size()))
            return std::nullopt;
        const std::int64_t left = flash_.size() - entry.offset;
        for (std::int64_t reach = kPictureReach;; reach *= 2) {
            const std::int64_t count = std::min(reach, left);
            const ByteSource part = ByteSource::fromBytes(flash_.read(entry.offset, count));
            const Decoded decoded = DecodedLength(part, 0, entry);
            if (decoded.length)
                return ByteRange { entry.offset, entry.offset + *decoded.length };
            if (!decoded.passedEnd || count == left)
                return std::nullopt;
        }
    }

private:
    const PatchedFlash& flash_;
};

// Only a picture whose slot holds a changed byte is decoded to learn whether
// its own data do; a picture that does not decode counts by its slot.
bool DataTouched(const Table& table, const PictureData& data, const TableEntry& entry, const PatchedFlash& patched)
{
    if (!patched.differs(table.slot(entry)))
        return false;
    const auto range = data.of(entry);
    return !range || patched.differs(*range);
}

std::vector<ChangedEntry> ChangedEntries(const ByteSource& original, const PatchedFlash& patched)
{
    const Table before = OriginalTable(original);
    const Table after = PatchedTable(patched);
    const OriginalData beforeData(original);
    const PatchedData afterData(patched);
    std::vector<ChangedEntry> entries;
    const std::size_t count = std::max(before.entries.size(), after.entries.size());
    for (std::size_t number = 0; number < count; ++number) {
        ChangedEntry entry { static_cast<int>(number), before.at(number), after.at(number), false };
        if (entry.before && entry.after && *entry.before == *entry.after
            && !DataTouched(before, beforeData, *entry.before, patched)
            && !DataTouched(after, afterData, *entry.after, patched))
            continue;
        entry.decodes = entry.after && afterData.of(*entry.after);
        entries.push_back(entry);
    }
    return entries;
}

// A part of a file, read as a file of its own.
class FilePart final : public RandomAccessBytes {
public:
    FilePart(const RandomAccessBytes& file, const ByteRange& part) : file_(file), part_(part) { }
    [[nodiscard]] std::int64_t size() const override { return part_.end - part_.begin; }
    [[nodiscard]] std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) const override
    {
        if (offset < 0 || offset >= size())
            return 0;
        const auto count
            = static_cast<std::size_t>(std::min<std::int64_t>(size() - offset, static_cast<std::int64_t>(into.size())));
        return file_.readAt(part_.begin + offset, into.first(count));
    }

private:
    const RandomAccessBytes& file_;
    ByteRange part_;
};

// The changed bytes with kPngReach around them, joined where they meet.
std::vector<ByteRange> PngSearchParts(const PatchedFlash& patched)
{
    const std::int64_t fileSize = patched.size();
    std::vector<ByteRange> parts;
    for (const ByteRange& range : patched.changedSpans(kPngReach)) {
        const ByteRange part { std::max<std::int64_t>(range.begin - kPngReach, 0),
            std::min(range.end + kPngReach, fileSize) };
        if (!parts.empty() && parts.back().end >= part.begin)
            parts.back().end = std::max(parts.back().end, part.end);
        else
            parts.push_back(part);
    }
    return parts;
}

// A PNG the patches destroy is named with its old length, one they write or
// rewrite with its new one.
std::vector<EmbeddedFile> ChangedPngs(const ByteSource& original, const PatchedFlash& patched)
{
    const SpanBytes originalBytes(original.view());
    std::map<std::int64_t, std::int64_t> lengths;
    for (const ByteRange& part : PngSearchParts(patched))
        for (const RandomAccessBytes* flash :
            { static_cast<const RandomAccessBytes*>(&originalBytes), static_cast<const RandomAccessBytes*>(&patched) })
            for (const EmbeddedFile& found : FindEmbeddedFiles(FilePart(*flash, part), KindInfo(EmbeddedKind::Png))) {
                const EmbeddedFile png { part.begin + found.offset, found.length };
                if (patched.differs({ png.offset, png.offset + png.length }))
                    lengths[png.offset] = png.length;
            }
    std::vector<EmbeddedFile> pngs;
    pngs.reserve(lengths.size());
    for (const auto& [offset, length] : lengths)
        pngs.push_back({ offset, length });
    return pngs;
}

} // namespace

PatchEffect DescribePatchEffect(const ByteSource& original, const PatchedFlash& patched)
{
    if (!patched.changesAnything())
        return {};
    return { ChangedEntries(original, patched), ChangedPngs(original, patched) };
}

} // namespace pictavo
