#pragma once
// What a patch does to the pictures of a fullflash: the table entries whose
// fields or picture data it changes, whether each new picture decodes, and
// the embedded PNG files whose bytes it changes.

// std
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "extraction/embeddedscanner.h"
#include "foundations/bytesource.h"
#include "patching/freespace.h"

namespace pictavo {

struct TableEntry {
    int width = 0;
    int height = 0;
    int typeCode = 0;
    std::int64_t offset = 0; // of the picture data

    friend bool operator==(const TableEntry&, const TableEntry&) = default;
};

struct ChangedEntry {
    int number = 0;
    std::optional<TableEntry> before; // nullopt when the table did not reach this entry
    std::optional<TableEntry> after; // nullopt when the patched table ends before it
    bool decodes = false; // the patched entry's picture decodes from data inside the file

    friend bool operator==(const ChangedEntry&, const ChangedEntry&) = default;
};

struct PatchEffect {
    std::vector<ChangedEntry> entries; // by number
    std::vector<EmbeddedFile> pngs; // by offset; lengths as the patched file holds them
};

// original and patched are the fullflash before and after the patch; changed
// are the bytes whose value the patch changed, sorted and disjoint.
[[nodiscard]] PatchEffect DescribePatchEffect(
    const ByteSource& original, const ByteSource& patched, std::span<const ByteRange> changed);

} // namespace pictavo
