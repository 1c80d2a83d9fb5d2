/*
 * Measures stored pictures by decoding them into a scratch buffer. DecodedDataSize does the
 * decoding; the other functions take their rows from a FlashTable and use the size to find where
 * the picture area ends or how much room a picture has in place.
 */
#include "patching/flashtable.h"

// std
#include <algorithm>
#include <vector>

#include "patching/freespace.h"
#include "patching/picturepatch.h"
#include "picture/gpfcodec.h"

namespace pictavo {

std::optional<std::int64_t> DecodedDataSize(
    const ByteSource& file, std::int64_t offset, int number, int width, int height, const TypeInfo& type)
{
    PictureBuffer scratch;
    ByteCursor data(file, offset);
    const DecodeStatus status
        = DecodePicture(scratch, static_cast<std::int16_t>(number), width, height, type.compressed, type.depth, data);
    if (status != DecodeStatus::Decoded)
        return std::nullopt;
    return scratch.dataSize;
}

std::int64_t StoredDataSize(const FlashTable& table, std::size_t row)
{
    const PictureRow& entry = table.rows[row];
    return DecodedDataSize(ByteSource::borrowing(table.flash), entry.dataOffset, entry.position, entry.width,
        entry.height, TypeInfoFromCode(entry.typeCode))
        .value_or(0);
}

std::int64_t PictureAreaEnd(const FlashTable& table)
{
    // The table must have at least one row.
    const PictureRow& last = table.rows.back();
    const ByteSource flash = ByteSource::borrowing(table.flash);
    if (const auto size = DecodedDataSize(
            flash, last.dataOffset, last.position, last.width, last.height, TypeInfoFromCode(last.typeCode)))
        return last.dataOffset + *size;
    // With size 0 the search stops at the first erased 16-byte block from the data's start on.
    const std::optional<FreeRun> erased = FindFreeSpace(flash, last.dataOffset, 0);
    return erased ? erased->offset : std::max(last.dataOffset, flash.size());
}

std::int64_t DataSlot(const FlashTable& table, std::size_t row)
{
    std::vector<std::int64_t> offsets;
    offsets.reserve(table.rows.size());
    for (const PictureRow& entry : table.rows)
        offsets.push_back(entry.dataOffset);
    // The last row has no following row to bound it, so its picture alone is decoded for its size;
    // for other rows 0 is passed.
    const bool last = row + 1 == offsets.size();
    return PictureSlot(offsets, row, last ? StoredDataSize(table, row) : 0, std::ssize(table.flash));
}

} // namespace pictavo
