/*
 * Turns the open fullflash into the content of a map whose cells each stand for one block of
 * bytes. MapOfState gathers the patch writes and the pictures' byte ranges, has the cells made
 * from them and looks up the selected picture. The other functions take that StateMap with a cell
 * index and work out the cell's bytes, picture and text. Ranges are half-open throughout: end is
 * the first byte after the range.
 */
#include "app/statemap.h"

// std
#include <algorithm>

#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/flashtable.h"

namespace pictavo {

namespace {
std::vector<MapPicture> PicturesOf(const Program& program)
{
    // Needs an open fullflash, because file is dereferenced at once; MapOfState checks that first.
    const FlashTable table { program.flash.file->view(), program.flash.layout(), program.rows };
    std::vector<MapPicture> pictures;
    for (std::size_t row = 0; row < program.rows.size(); ++row) {
        const std::int64_t begin = program.rows[row].dataOffset;
        pictures.push_back({ { begin, begin + StoredDataSize(table, row) }, static_cast<int>(row) });
    }
    // Rows need not lie in the order of their data, so the sort goes by offset. Each picture keeps
    // its row number, as its place in the vector no longer tells it.
    std::sort(pictures.begin(), pictures.end(),
        [](const MapPicture& a, const MapPicture& b) { return a.bytes.begin < b.bytes.begin; });
    return pictures;
}

std::vector<MapPatch> PatchesOf(const Program& program)
{
    std::vector<MapPatch> patches;
    if (!program.installed)
        return patches;
    // One element per write, not per patch: a patch that writes three ranges appears three times
    // under the same file name.
    for (const auto& [patch, bytes] : program.installed->writes)
        patches.push_back(
            { PathText(TextPath(program.installed->paths[static_cast<std::size_t>(patch)]).filename()), bytes });
    return patches;
}

bool Overlaps(const ByteRange& a, const ByteRange& b)
{
    // Ranges that merely touch do not overlap: 0-4096 and 4096-8192 give false, since 4096 < 4096
    // fails.
    return a.begin < b.end && b.begin < a.end;
}
} // namespace

StateMap MapOfState(const Program& program, int width, int height)
{
    StateMap state;
    if (!program.flash.isOpen())
        return state;
    state.patches = PatchesOf(program);
    state.pictures = PicturesOf(program);
    state.map = MakeFlashMap({ &*program.flash.file, state.patches, {}, width, height });
    // Has to follow the gathering of the pictures, which it searches.
    state.selected = SelectedPictureBytes(program, state.pictures);
    return state;
}

std::optional<ByteRange> SelectedPictureBytes(const Program& program, const std::vector<MapPicture>& pictures)
{
    const PictureRow* row = program.selected();
    if (row == nullptr)
        return std::nullopt;
    // The search compares row numbers, because the pictures are sorted by offset and cannot be
    // indexed by row.
    const auto found = std::find_if(
        pictures.begin(), pictures.end(), [row](const MapPicture& picture) { return picture.row == row->position; });
    if (found == pictures.end())
        return std::nullopt;
    return found->bytes;
}

ByteRange CellBytes(const StateMap& map, std::size_t cell, std::int64_t flashSize)
{
    // The cast comes before the multiplication, so the offset is computed in 64 bits. With blocks
    // of 4096 and a fullflash of 10000 bytes, cell 2 begins at 8192 and ends at 10000 instead of
    // 12288.
    const std::int64_t begin = static_cast<std::int64_t>(cell) * map.map.blockSize;
    return { begin, std::min(begin + map.map.blockSize, flashSize) };
}

bool CellSelected(const StateMap& map, std::size_t cell, std::int64_t flashSize)
{
    // An empty range needs its own test: 100-100 would pass Overlaps against a cell of 0-4096.
    return map.selected && map.selected->end > map.selected->begin
        && Overlaps(*map.selected, CellBytes(map, cell, flashSize));
}

int CellRow(const StateMap& map, std::size_t cell, std::int64_t flashSize)
{
    const ByteRange bytes = CellBytes(map, cell, flashSize);
    // The pictures are in offset order, so a cell that several share names the one that begins
    // first.
    for (const MapPicture& picture : map.pictures)
        if (picture.bytes.end > picture.bytes.begin && Overlaps(picture.bytes, bytes))
            return picture.row;
    return -1;
}

std::string KindText(const Program& program, const StateMap& map, const MapCell& cell)
{
    switch (cell.kind) {
    case MapKind::Other:
        return program.text("str_MapOther");
    case MapKind::Erased:
        return program.text("str_MapFree");
    case MapKind::PictureData:
        return program.text("str_MapData");
    case MapKind::Table:
        return program.text("str_MapPit");
    case MapKind::Patch:
        // cell.patch is an index into this map's own list of writes, so the cell and the map must
        // come from the same StateMap.
        return map.patches[static_cast<std::size_t>(cell.patch)].name;
    case MapKind::Conflict:
        return program.text("str_MapConfl");
    }
    return {};
}

std::string CellText(const Program& program, const StateMap& map, std::size_t cell)
{
    // Keeps the index within the cells, which also keeps the range below from being empty or
    // reversed.
    if (!program.flash.isOpen() || cell >= map.map.cells.size())
        return {};
    const ByteRange bytes = CellBytes(map, cell, program.flash.file->size());
    // The text shows the last byte inside the cell, hence end - 1: cell 2560 of 4096-byte blocks
    // starts at 00A00000 and ends at 00A00FFF.
    std::string text = HexText(static_cast<std::uint64_t>(bytes.begin), 8) + "-"
        + HexText(static_cast<std::uint64_t>(bytes.end - 1), 8) + ": " + KindText(program, map, map.map.cells[cell]);
    const int row = CellRow(map, cell, program.flash.file->size());
    if (row >= 0)
        text += ", " + RowNumberText(row);
    return text;
}

std::string BlockSizeText(const Program& program, const StateMap& map)
{
    return program.text("str_MapCell") + " = " + std::to_string(map.map.blockSize) + " " + program.text("str_Bytes");
}

} // namespace pictavo
