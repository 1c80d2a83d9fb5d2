/*
 * Builds the cell map of a fullflash in layers, then gives a cell its colour and its name.
 * MakeFlashMap picks the block size, PaintBytes marks the blocks as erased or other data, and
 * Painter lays the picture data, the table, the patches and the conflicts over them. Painter lets
 * a cell's kind rise but not fall, so the order of MapKind decides what shows; PaintBytes sets
 * kinds outright and so has to run first. A patch cell carries its patch's index, which MapColour
 * and MapKindName look up later.
 */
#include "patching/flashmap.h"

// std
#include <algorithm>
#include <array>
#include <cstring>

#include "fullflash/identity.h"
#include "fullflash/pit.h"
#include "patching/flashtable.h"

namespace pictavo {

namespace {

constexpr std::int64_t kSmallestBlock = 16;

constexpr std::array<Rgb, 8> kPatchColours = { Rgb { 255, 150, 0 }, Rgb { 150, 60, 200 }, Rgb { 0, 180, 200 },
    Rgb { 230, 200, 0 }, Rgb { 220, 0, 160 }, Rgb { 150, 90, 40 }, Rgb { 0, 120, 90 }, Rgb { 255, 120, 150 } };

class Painter {
public:
    explicit Painter(FlashMap& map) : map_(map) { }

    // Paints the cells that the half-open range touches, even by one byte: with 16-byte blocks,
    // [30, 33) holds bytes 30 to 32 and paints cells 1 and 2. Parts outside the map are cut off.
    void paint(const ByteRange& range, MapCell cell)
    {
        if (range.end <= range.begin)
            return;
        const std::int64_t first = range.begin / map_.blockSize;
        // The last byte is end - 1, so a range that ends on a block boundary does not spill into
        // the next cell.
        const std::int64_t last = std::min<std::int64_t>(
            (range.end - 1) / map_.blockSize, static_cast<std::int64_t>(map_.cells.size()) - 1);
        for (std::int64_t c = std::max<std::int64_t>(first, 0); c <= last; ++c) {
            MapCell& old = map_.cells[static_cast<std::size_t>(c)];
            // An equal kind overwrites too: where two patches share a block, the one later in the
            // set shows.
            if (cell.kind >= old.kind)
                old = cell;
        }
    }

private:
    FlashMap& map_;
};

// Compared a piece at a time against erased bytes, at the speed of memcmp:
// the map of a fullflash of half a gigabyte is drawn again at every resize
// of the window's Map tab.
bool Erased(std::span<const std::uint8_t> bytes)
{
    static const std::array<std::uint8_t, 4096> kErased = [] {
        std::array<std::uint8_t, 4096> erased {};
        erased.fill(0xFF);
        return erased;
    }();
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kErased.size());
        if (std::memcmp(bytes.data(), kErased.data(), piece) != 0)
            return false;
        bytes = bytes.subspan(piece);
    }
    return true;
}

void PaintBytes(const ByteSource& flash, FlashMap& map)
{
    const std::span<const std::uint8_t> bytes = flash.view();
    for (std::size_t c = 0; c < map.cells.size(); ++c) {
        const auto begin = static_cast<std::size_t>(static_cast<std::int64_t>(c) * map.blockSize);
        // The file's last block may be shorter than the others and is judged by the bytes it has.
        const std::size_t end = std::min(bytes.size(), begin + static_cast<std::size_t>(map.blockSize));
        map.cells[c].kind = Erased(bytes.subspan(begin, end - begin)) ? MapKind::Erased : MapKind::Other;
    }
}

void PaintTable(const ByteSource& flash, Painter& painter)
{
    // Too short a file to hold the identity block has no table to look for; its map shows erased
    // and other data, patches and conflicts.
    if (flash.size() < kIdentityBlockEnd)
        return;
    const FullflashIdentity identity = IdentifyFullflash(flash);
    const EntryLayout layout = EntryLayoutFor(identity.newSGold, identity.model);
    const std::vector<PictureRow> rows = ReadPIT(flash, identity.pitOffset, layout, [](int) {}).rows;
    const FlashTable table { flash.view(), layout, rows };
    // A row whose data do not decode has size 0, which makes an empty range that paints nothing.
    for (std::size_t row = 0; row < rows.size(); ++row)
        painter.paint(
            { rows[row].dataOffset, rows[row].dataOffset + StoredDataSize(table, row) }, { MapKind::PictureData, 0 });
    painter.paint(
        { identity.pitOffset, identity.pitOffset + static_cast<std::int64_t>(rows.size()) * EntrySize(layout) },
        { MapKind::Table, 0 });
}

} // namespace

FlashMap MakeFlashMap(const FlashMapInput& input)
{
    FlashMap map;
    const std::int64_t size = input.flash->size();
    const std::int64_t width = std::max(input.width, 1);
    const std::int64_t rows = input.height > 0 ? input.height : width;
    map.blockSize = kSmallestBlock;
    // Doubles until the blocks fit. 64 MiB at width 1024 and height 0 may take 1024 * 1024 cells:
    // blocks of 16 bytes give 4194304 and of 32 give 2097152, so 64 is chosen.
    while ((size + map.blockSize - 1) / map.blockSize > width * rows)
        map.blockSize *= 2;
    const std::int64_t count = (size + map.blockSize - 1) / map.blockSize;
    map.width = static_cast<int>(width);
    map.height = static_cast<int>((count + width - 1) / width);
    map.cells.resize(static_cast<std::size_t>(count));
    PaintBytes(*input.flash, map);
    Painter painter(map);
    PaintTable(*input.flash, painter);
    for (std::size_t patch = 0; patch < input.patches.size(); ++patch)
        for (const ByteRange& range : input.patches[patch].bytes)
            painter.paint(range, { MapKind::Patch, static_cast<int>(patch) });
    for (const ByteRange& range : input.conflicts)
        painter.paint(range, { MapKind::Conflict, 0 });
    return map;
}

Rgb MapColour(const MapCell& cell)
{
    switch (cell.kind) {
    case MapKind::Other:
        return { 110, 110, 110 };
    case MapKind::Erased:
        return { 235, 235, 235 };
    case MapKind::PictureData:
        return { 60, 170, 60 };
    case MapKind::Table:
        return { 0, 90, 200 };
    case MapKind::Patch:
        // The colours repeat after eight patches: index 8 is drawn like index 0.
        return kPatchColours[static_cast<std::size_t>(cell.patch) % kPatchColours.size()];
    case MapKind::Conflict:
        return { 220, 0, 0 };
    }
    return {};
}

std::string MapKindName(const MapCell& cell, std::span<const MapPatch> patches)
{
    switch (cell.kind) {
    case MapKind::Other:
        return "other data";
    case MapKind::Erased:
        return "erased flash";
    case MapKind::PictureData:
        return "picture data";
    case MapKind::Table:
        return "picture table";
    case MapKind::Patch:
        // The index is not checked, so patches must be the set the map was made from.
        return patches[static_cast<std::size_t>(cell.patch)].name;
    case MapKind::Conflict:
        return "conflict";
    }
    return {};
}

} // namespace pictavo
