#pragma once
// The picture index table: its entry layouts, its end rule, and the rows of
// the picture list read from it.

// std
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"

namespace pictavo {

// One row of the picture list: the seven column texts and the bold mark of a
// replacement picture.
struct PictureRow {
    std::string number; // "n#": 0000..2500
    std::string hex; // 000..9C4
    std::string width; // decimal
    std::string height; // decimal
    std::string type; // four hex digits, type code first
    std::string pitOffset; // hex, no leading zeros
    std::string picOffset; // seven hex digits
    bool bold = false;
};

struct PitContents {
    std::vector<PictureRow> rows;
    std::int16_t picnum = -1; // number of the last listed row
};

// Highest entry number read in each layout.
[[nodiscard]] int EntryLimit(EntryLayout layout);

[[nodiscard]] PitContents ReadPIT(
    const ByteSource& flash, std::int64_t pitOffset, EntryLayout layout, const std::function<void(int)>& progress);

} // namespace pictavo
