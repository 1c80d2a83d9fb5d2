/*
 * Decides where replacement pictures go and writes their patch blocks. PlanPatch settles the
 * placements: a picture whose data fits its slot stays, and the others move to free flash, which
 * is searched only once the ranges of those that stay are known. PictureBlock then turns one
 * placement into the line for the table entry and the data lines. Planning and writing share the
 * same length arithmetic, so the ranges kept out of the search are those the lines later cover.
 */
#include "patching/picturepatch.h"

// std
#include <algorithm>

#include "foundations/hextext.h"
#include "patching/patchtext.h"

namespace pictavo {

namespace {
// Full lines: at least one, and one more for every further 16 data bytes.
std::int64_t FullLinesLength(std::int64_t dataSize)
{
    // 10 data bytes still take one full line of 16, so the result can exceed the data; 40 bytes
    // give two lines, 32 bytes.
    return std::max<std::int64_t>(1, dataSize / kPatchLineBytes) * kPatchLineBytes;
}

// A picture in place with room to spare and 15 bytes left after its full
// lines has the rest of its old slot erased; otherwise the remaining bytes
// are written rounded up to an even count.
bool ErasesRestOfSlot(const ReplacementPicture& picture, const Placement& placement)
{
    // The rest is negative for data under 16 bytes and at most 15 otherwise, so the test below
    // means exactly 15. 47 data bytes in a slot of 64 have 32 in full lines and 15 left: the lines
    // then run to the slot's end at 64.
    const std::int64_t rest = picture.dataSize - FullLinesLength(picture.dataSize);
    return placement.inPlace && picture.slot > picture.dataSize && rest >= 15;
}

std::int64_t LineLength(const ReplacementPicture& picture, const Placement& placement)
{
    const std::int64_t full = FullLinesLength(picture.dataSize);
    const std::int64_t rest = picture.dataSize - full;
    if (ErasesRestOfSlot(picture, placement))
        return picture.slot;
    // 41 data bytes: 32 in full lines and 9 left, rounded up to 10, so 42 bytes are written.
    if (rest > 0)
        return full + rest + rest % 2;
    return full;
}

// The lines' bytes, cut at the end of the fullflash: a picture in place near
// it may have lines longer than its data, and nothing beyond the end exists
// to be written.
std::int64_t WrittenLength(const ByteSource& flash, const ReplacementPicture& picture, const Placement& placement)
{
    return std::min(LineLength(picture, placement), flash.size() - placement.dataOffset);
}

Bytes FileBytes(const Bytes& data, std::int64_t count)
{
    Bytes bytes = data.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(count, std::ssize(data))));
    // Where the file has fewer than count bytes, zeros make up the length.
    bytes.resize(static_cast<std::size_t>(count), '\0');
    return bytes;
}

ByteRange WrittenRange(const ByteSource& flash, const ReplacementPicture& picture, const Placement& placement)
{
    return { placement.dataOffset, placement.dataOffset + WrittenLength(flash, picture, placement) };
}
} // namespace

std::int64_t PictureSlot(
    std::span<const std::int64_t> dataOffsets, std::size_t index, std::int64_t lastDataSize, std::int64_t flashSize)
{
    const std::int64_t start = dataOffsets[index];
    // Entries need not lie in ascending order. With data at 100, 300 and 200, entry 0 starts with
    // a slot of 200 and entry 2 cuts it to 100; entry 1 gets -100, as its successor lies before
    // it. A negative slot holds no data, so PlanPatch moves that picture.
    std::int64_t slot = index + 1 < dataOffsets.size() ? dataOffsets[index + 1] - start : lastDataSize;
    slot = std::min(slot, flashSize - start);
    for (std::size_t other = 0; other < dataOffsets.size(); ++other) {
        if (other == index || dataOffsets[other] < start)
            continue;
        if (dataOffsets[other] == start)
            return 0;
        slot = std::min(slot, dataOffsets[other] - start);
    }
    return slot;
}

bool SizeFitsEntry(EntryLayout layout, const GpfHeader& header)
{
    if (layout == EntryLayout::Long)
        return true;
    return header.width >= 0 && header.width <= 255 && header.height >= 0 && header.height <= 255;
}

Bytes NewEntryBytes(EntryLayout layout, const GpfHeader& header, const Bytes& address)
{
    const char type = static_cast<char>(header.typeCode & 0xFF);
    if (layout == EntryLayout::Long)
        return LittleEndianBytes(static_cast<std::uint16_t>(header.width), 2)
            + LittleEndianBytes(static_cast<std::uint16_t>(header.height), 2) + type + ZeroBytes(3) + address;
    return Bytes { static_cast<char>(header.width), static_cast<char>(header.height), type, '\0' } + address;
}

PlanResult PlanPatch(const ByteSource& flash, EntryLayout layout, std::span<const ReplacementPicture> pictures,
    std::int64_t freeSpacePosition, std::span<const ByteRange> reserved)
{
    PatchPlan plan;
    plan.freeSpacePosition = freeSpacePosition;
    std::vector<ByteRange> rewritten(reserved.begin(), reserved.end());
    for (const ReplacementPicture& picture : pictures) {
        if (!SizeFitsEntry(layout, picture.header))
            return SizeNotDescribable { picture.number };
        // A slot exactly as long as the data is enough to stay in place.
        const Placement placement { picture.dataOffset, picture.slot >= picture.dataSize };
        if (placement.inPlace)
            rewritten.push_back(WrittenRange(flash, picture, placement));
        plan.placements.push_back(placement);
    }
    // The second pass must wait for the first: rewritten now also holds the ranges of pictures
    // that stand later in the list. Each find hands its position on, so the next search continues
    // from there and the plan ends with the position for a later patch.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (plan.placements[i].inPlace)
            continue;
        const auto run = FindFreeSpace(flash, plan.freeSpacePosition, pictures[i].dataSize, rewritten);
        if (!run)
            return NoFreeSpace { pictures[i].number };
        plan.placements[i].dataOffset = run->offset;
        plan.freeSpacePosition = run->nextPosition;
    }
    return plan;
}

ByteRange InPlaceRange(const ByteSource& flash, const ReplacementPicture& picture)
{
    const Placement inPlace { picture.dataOffset, true };
    if (picture.slot < picture.dataSize)
        return { picture.dataOffset, picture.dataOffset };
    // 41 data bytes in a slot of 41 take lines of 42 bytes, but the range ends at 41: WrittenData
    // gives the last byte the value the fullflash holds.
    return { picture.dataOffset,
        picture.dataOffset
            + std::min(WrittenLength(flash, picture, inPlace), std::max<std::int64_t>(picture.slot, 0)) };
}

Bytes WrittenData(const ByteSource& flash, const ReplacementPicture& picture, const Placement& placement)
{
    const std::int64_t length = WrittenLength(flash, picture, placement);
    Bytes bytes;
    if (ErasesRestOfSlot(picture, placement)) {
        bytes = FileBytes(picture.data, picture.dataSize);
        // 47 data bytes in a slot of 64 are followed by 17 bytes of 0xFF, the value of erased
        // flash.
        bytes.resize(static_cast<std::size_t>(length), '\xFF');
    } else {
        bytes = FileBytes(picture.data, length);
    }
    // A line may reach past a slot it fills exactly (the even count, the
    // first full line of a tiny picture): those bytes belong to the next
    // picture and keep what they hold.
    if (placement.inPlace)
        for (std::int64_t i = std::max<std::int64_t>(picture.slot, 0); i < length; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<char>(flash.at(placement.dataOffset + i));
    return bytes;
}

std::string PictureBlockTitle(int number)
{
    return std::string(kPatchLineEnd) + "; ##### Picture " + PadZeros(std::to_string(number), 3, true) + " #####"
        + kPatchLineEnd;
}

std::string PictureBlock(
    const ByteSource& flash, EntryLayout layout, const ReplacementPicture& picture, const Placement& placement)
{
    const int entrySize = EntrySize(layout);
    const Bytes oldEntry = flash.read(picture.entryOffset, entrySize);
    // The address is the last four bytes of an entry. A picture in place keeps them as they stand
    // in the old entry; only a moved one gets an address made from its new offset.
    const Bytes address = placement.inPlace ? oldEntry.substr(static_cast<std::size_t>(entrySize - 4))
                                            : FlashAddressBytes(placement.dataOffset);
    return PictureBlockTitle(picture.number)
        + PatchLine(picture.entryOffset, oldEntry, NewEntryBytes(layout, picture.header, address)) + kPatchLineEnd
        + DataLines(flash, placement.dataOffset, WrittenData(flash, picture, placement));
}

} // namespace pictavo
