#pragma once
// The whole fullflash as a map of cells, one per block of bytes: where the
// picture table, the picture data, erased flash and other data lie, which
// bytes each installed patch writes, and where patches conflict. The command
// line draws it into a PNG file; the window's Map tab draws the same cells.

// std
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundations/bytesource.h"
#include "patching/freespace.h"

namespace pictavo {

// What a cell shows, lowest first: a cell with bytes of several kinds shows
// the highest of them.
enum class MapKind : std::uint8_t { Other, Erased, PictureData, Table, Patch, Conflict };

struct MapCell {
    MapKind kind = MapKind::Other;
    int patch = 0; // for MapKind::Patch: the 0-based place of the patch in the set
};

// The bytes one installed patch writes.
struct MapPatch {
    std::string name;
    std::vector<ByteRange> bytes; // sorted
};

struct FlashMapInput {
    const ByteSource* flash = nullptr; // as the installed patches leave it
    std::span<const MapPatch> patches;
    std::span<const ByteRange> conflicts; // bytes lines expected that an earlier patch changed
    int width = 1024; // cells a row
    int height = 0; // rows at most; 0: as many as width
};

struct FlashMap {
    int width = 0; // cells a row
    int height = 0; // rows
    std::int64_t blockSize = 0; // bytes a cell: a power of two, at least 16
    std::vector<MapCell> cells; // row after row; the last row may end early
};

// The block size, the smallest that does, makes the map width cells wide and
// at most height rows high.
[[nodiscard]] FlashMap MakeFlashMap(const FlashMapInput& input);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour of a cell: each patch has its own, conflicts are red.
[[nodiscard]] Rgb MapColour(const MapCell& cell);
// "picture table", "erased flash", or the patch's name.
[[nodiscard]] std::string MapKindName(const MapCell& cell, std::span<const MapPatch> patches);

} // namespace pictavo
