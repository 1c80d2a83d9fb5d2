#pragma once
// A fullflash with its picture index table as the commands that write patches
// and table files see it: the bytes (the opened file, or a copy that patches
// have changed) and the table's rows read from them.

// std
#include <cstdint>
#include <optional>
#include <span>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"
#include "fullflash/pit.h"
#include "picture/pixelformat.h"

namespace pictavo {

struct FlashTable {
    std::span<const std::uint8_t> flash;
    EntryLayout layout = EntryLayout::Short;
    std::span<const PictureRow> rows;
};

// How many bytes a picture's data from offset on take, found by decoding
// them; nullopt when they do not decode.
[[nodiscard]] std::optional<std::int64_t> DecodedDataSize(
    const ByteSource& file, std::int64_t offset, int number, int width, int height, const TypeInfo& type);

// How many bytes the stored picture of row takes; 0 when it does not decode.
[[nodiscard]] std::int64_t StoredDataSize(const FlashTable& table, std::size_t row);

// Where the picture area ends: with the last row's data. Data that do not
// decode (a type of no known depth) tell no size; their slot is taken to end
// where erased flash begins, as the search for free space finds it, or else
// with the fullflash.
[[nodiscard]] std::int64_t PictureAreaEnd(const FlashTable& table);

// The room the picture of row may take in place (see PictureSlot).
[[nodiscard]] std::int64_t DataSlot(const FlashTable& table, std::size_t row);

} // namespace pictavo
