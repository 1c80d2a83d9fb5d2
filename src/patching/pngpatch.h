#pragma once
// PNG blocks of a patch: a PNG stored in the fullflash rewritten in place by
// a new one that fits where the old one ends.

// std
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/bytesource.h"
#include "patching/freespace.h"

namespace pictavo {

struct PngName {
    std::string name; // the file name without its folder and its extension
    std::int64_t offset; // that name read as a hexadecimal fullflash offset
};

// nullopt when the name (without its last four characters) is empty or not a
// hexadecimal number.
[[nodiscard]] std::optional<PngName> ParsePngName(std::string_view fileName);

// True when the fullflash holds the PNG signature at offset.
[[nodiscard]] bool PngStartsAt(const ByteSource& flash, std::int64_t offset);

// The offset just past the old PNG at offset: past the first "IEND" at or
// after it and the four checksum bytes behind it. The fullflash is read in
// windows of 512 bytes that share 17 bytes with the next one. nullopt when
// that end does not lie inside the fullflash.
[[nodiscard]] std::optional<std::int64_t> FindPngEnd(const ByteSource& flash, std::int64_t offset);

// A new PNG may be longer than the old one by up to two bytes, and only when
// the fullflash holds erased bytes (0xFF) where those bytes go.
[[nodiscard]] bool PngFits(const ByteSource& flash, std::int64_t offset, std::int64_t oldEnd, std::int64_t newLength);

// The empty line, the title and the data lines that write the new PNG at
// offset and erase what is left of the old one up to oldEnd.
[[nodiscard]] std::string PngBlock(
    const ByteSource& flash, const PngName& png, std::int64_t oldEnd, std::string_view newPng);

// What a pending PNG block rewrites: the name its title gives and the bytes
// from its first line's offset to its last line's end.
struct PendingPngBlock {
    std::string name;
    ByteRange range;
};
[[nodiscard]] std::vector<PendingPngBlock> PendingPngBlocks(std::string_view pending);

// The bytes a PNG block writes: the new PNG, and the rest of the old one.
[[nodiscard]] ByteRange PngBlockRange(std::int64_t offset, std::int64_t oldEnd, std::int64_t newLength);

// The pending PNG blocks without those that rewrite the PNG at offset. A PNG
// changed again is written by its newest block alone: every block's old bytes
// are the fullflash's, so a second block for the same bytes could not apply.
[[nodiscard]] std::string WithoutPngBlocksAt(std::string_view pending, std::int64_t offset);

} // namespace pictavo
