/*
 * Reads the picture index table entry by entry and turns its rows into display texts. ReadPIT
 * steps through the file by the layout's entry size, has ReadEntryHead decode the sizes and type
 * bytes, and stops at the first entry EndsTable refuses or after the layout's limit. The layout
 * must match the image, since it decides the step, the field positions and the end rule together.
 */
#include "fullflash/pit.h"

#include "foundations/bytestring.h"
#include "foundations/hextext.h"

namespace pictavo {

namespace {
struct EntryHead {
    int width = 0;
    int height = 0;
    std::uint8_t type = 0;
    std::uint8_t secondType = 0;
};

int SignedSize(const Bytes& twoBytes)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(LittleEndian(twoBytes)));
}

EntryHead ReadEntryHead(const ByteSource& flash, std::int64_t offset, EntryLayout layout)
{
    EntryHead head;
    if (layout == EntryLayout::Short) {
        head.width = flash.at(offset);
        head.height = flash.at(offset + 1);
        head.type = flash.at(offset + 2);
        head.secondType = flash.at(offset + 3);
    } else {
        // Stored sizes of 0x8000 and more read as negative numbers, so they never end the table.
        head.width = SignedSize(flash.read(offset, 2));
        head.height = SignedSize(flash.read(offset + 2, 2));
        head.type = flash.at(offset + 4);
        head.secondType = flash.at(offset + 5);
    }
    return head;
}

bool EndsTable(const EntryHead& head, EntryLayout layout)
{
    // Erased flash, all 0xFF, ends the table here in both layouts.
    if (head.type >= 0x90 || head.secondType != 0x00)
        return true;
    return layout == EntryLayout::Long && (head.width > 240 || head.height > 320);
}

PictureRow RowFor(int number, std::int64_t offset, const EntryHead& head, std::int64_t dataOffset)
{
    return { number, head.width, head.height, head.type, head.secondType, offset, dataOffset };
}
} // namespace

std::string RowNumberText(int position)
{
    return PadZeros(std::to_string(position), 4, true);
}

PictureRowTexts RowTexts(const PictureRow& row)
{
    return { RowNumberText(row.position), HexText(static_cast<std::uint64_t>(row.position), 3),
        std::to_string(row.width), std::to_string(row.height), HexText(row.typeCode, 2) + HexText(row.secondType, 2),
        HexText(static_cast<std::uint64_t>(row.entryOffset)), HexText(static_cast<std::uint64_t>(row.dataOffset), 7) };
}

int EntryLimit(EntryLayout layout)
{
    return layout == EntryLayout::Long ? 2500 : 2000;
}

PitContents ReadPIT(
    const ByteSource& flash, std::int64_t pitOffset, EntryLayout layout, const std::function<void(int)>& progress)
{
    const int limit = EntryLimit(layout);
    const int size = EntrySize(layout);
    PitContents contents;
    // Stands when no entry ends the table. The loop includes the limit itself, so a table of
    // 8-byte entries can give 2001 rows, numbered 0 to 2000.
    contents.picnum = static_cast<std::int16_t>(limit);
    for (int n = 0; n <= limit; ++n) {
        const std::int64_t offset = pitOffset + static_cast<std::int64_t>(n) * size;
        const EntryHead head = ReadEntryHead(flash, offset, layout);
        if (EndsTable(head, layout)) {
            // The ending entry is not listed: if entry 5 ends the table, picnum is 4; if entry 0
            // does, it is -1 and there are no rows.
            contents.picnum = static_cast<std::int16_t>(n - 1);
            break;
        }
        // The address fills the last four bytes in both layouts, from byte 4 of 8 or byte 8 of 12.
        contents.rows.push_back(RowFor(n, offset, head, PointerOffset(flash.read(offset + size - 4, 4))));
        progress(n * 100 / limit);
    }
    progress(100);
    return contents;
}

} // namespace pictavo
