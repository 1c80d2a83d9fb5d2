#pragma once
// The picture index table: its entry layouts, its end rule, and the rows of
// the picture list read from it.

// std
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"

namespace pictavo {

// One row of the picture list: a table entry as it was read.
struct PictureRow {
    int position = 0; // the entry's number, 0..2500
    int width = 0; // 12-byte entries store sizes of 0x8000 and more, which read as negative
    int height = 0;
    std::uint8_t typeCode = 0;
    std::uint8_t secondType = 0; // 00 in every entry the table keeps
    std::int64_t entryOffset = 0; // file offset of the table entry
    std::int64_t dataOffset = 0; // file offset of the picture data: the low 28 bits of the stored address

    friend bool operator==(const PictureRow&, const PictureRow&) = default;
};

// The list's column names, in the order of the row texts.
inline constexpr std::array<const char*, 7> kPictureListColumns
    = { "n#", "hex", "width", "height", "Type", "PIToffset", "PICoffset" };

// The seven texts a row shows, in column order.
struct PictureRowTexts {
    std::string number; // four decimal digits, leading zeros kept: 0000..2500
    std::string hex; // three hex digits: 000..9C4
    std::string width; // decimal
    std::string height; // decimal
    std::string type; // four hex digits, type code first
    std::string pitOffset; // hex, no leading zeros
    std::string picOffset; // seven hex digits

    [[nodiscard]] std::array<std::string, 7> columns() const
    {
        return { number, hex, width, height, type, pitOffset, picOffset };
    }
};

[[nodiscard]] PictureRowTexts RowTexts(const PictureRow& row);
// The "n#" text of a position: four decimal digits, leading zeros kept.
[[nodiscard]] std::string RowNumberText(int position);

struct PitContents {
    std::vector<PictureRow> rows;
    std::int16_t picnum = -1; // number of the last listed row
};

// Highest entry number read in each layout.
[[nodiscard]] int EntryLimit(EntryLayout layout);

[[nodiscard]] PitContents ReadPIT(
    const ByteSource& flash, std::int64_t pitOffset, EntryLayout layout, const std::function<void(int)>& progress);

} // namespace pictavo
