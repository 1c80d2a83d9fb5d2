/*
 * Copies stretches of the fullflash out as raw bytes and rebuilds the picture table and area from
 * single pictures. RebuildPit grows both side by side: an entry takes the address the area has
 * reached, then the picture's bytes and padding are appended. The results are handed back as
 * bytes; the fullflash itself is not changed.
 */
#include "patching/pitfiles.h"

// std
#include <algorithm>

#include "foundations/hextext.h"
#include "patching/freespace.h"
#include "patching/picturepatch.h"

namespace pictavo {

std::string OffsetFileName(std::int64_t offset)
{
    return "0x" + HexText(static_cast<std::uint64_t>(offset), 7) + ".bin";
}

Bytes FullflashStretch(const ByteSource& flash, std::int64_t offset, std::int64_t end)
{
    const std::int64_t last = std::min(end, flash.size());
    return flash.read(offset, last - offset);
}

Bytes EmptyPictureFile()
{
    const GpfHeader header { 1, 1, 0x01, 0, true };
    return GpfHeaderBytes(header) + ZeroBytes(16);
}

RebuiltPit RebuildPit(EntryLayout layout, std::span<const RebuildSource> sources, std::int64_t firstOffset,
    std::int64_t limitOffset, const std::function<void(int done)>& progress)
{
    RebuiltPit rebuilt;
    std::int64_t writeOffset = firstOffset;
    int done = 0;
    for (const RebuildSource& source : sources) {
        rebuilt.table += NewEntryBytes(layout, source.header, FlashAddressBytes(writeOffset));
        rebuilt.area.append(reinterpret_cast<const char*>(source.data.data()), source.data.size());
        rebuilt.area += PaddingTo16(static_cast<std::int64_t>(source.data.size()));
        const std::int64_t dataEnd = writeOffset + source.dataSize;
        // With firstOffset 0x1000, a first picture of 20 bytes is padded to 32, so the next entry
        // points to 0x1020.
        writeOffset = firstOffset + std::ssize(rebuilt.area);
        progress(++done);
        // Only the data's end counts here, not the padding. The picture that crossed the limit is
        // already in the table and the area, and progress has counted it.
        if (limitOffset < dataEnd) {
            rebuilt.tooLarge = true;
            return rebuilt;
        }
    }
    if (writeOffset > limitOffset)
        rebuilt.area.resize(static_cast<std::size_t>(std::max<std::int64_t>(limitOffset - firstOffset, 0)));
    return rebuilt;
}

} // namespace pictavo
