#pragma once
// What patches do to the pictures of a fullflash: the table entries whose
// fields or picture data they change, whether each new picture decodes, and
// the embedded PNG files whose bytes they change.

// std
#include <cstdint>
#include <optional>
#include <vector>

#include "extraction/embeddedscanner.h"
#include "foundations/bytesource.h"
#include "patching/freespace.h"
#include "patching/patchoverlay.h"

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

// How far around the changed bytes PNG files are looked for: a PNG that
// starts further before a changed byte is not named.
inline constexpr std::int64_t kPngReach = std::int64_t { 1 } << 20;

// original is the fullflash under patched. Only the table and the changed
// pictures and their surroundings are read, never the whole fullflash.
[[nodiscard]] PatchEffect DescribePatchEffect(const ByteSource& original, const PatchedFlash& patched);

} // namespace pictavo
