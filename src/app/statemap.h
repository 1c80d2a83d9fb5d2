#pragma once
// The Map tab's content: the fullflash shown (with its installed patches) as
// cells of blocks of bytes, what a cell holds and which picture lies there.

// std
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"
#include "patching/flashmap.h"

namespace pictavo {

struct MapPicture {
    ByteRange bytes; // the stored data
    int row = 0;
};

struct StateMap {
    FlashMap map;
    std::vector<MapPatch> patches; // the installed ones, in install order
    std::vector<MapPicture> pictures; // by offset
    std::optional<ByteRange> selected; // the selected entry's data
};

// width cells a row, height rows at most: the block size follows.
[[nodiscard]] StateMap MapOfState(const Program& program, int width, int height);

// The data of the selected entry among the pictures; nullopt for none.
[[nodiscard]] std::optional<ByteRange> SelectedPictureBytes(
    const Program& program, const std::vector<MapPicture>& pictures);

// The bytes a cell stands for, clipped to the fullflash.
[[nodiscard]] ByteRange CellBytes(const StateMap& map, std::size_t cell, std::int64_t flashSize);
// Whether a cell holds bytes of the selected entry's data.
[[nodiscard]] bool CellSelected(const StateMap& map, std::size_t cell, std::int64_t flashSize);
// The first picture whose data lie in the cell; -1 for none.
[[nodiscard]] int CellRow(const StateMap& map, std::size_t cell, std::int64_t flashSize);
// "00A00000-00A00FFF: picture data, entry 12", in the language loaded.
[[nodiscard]] std::string CellText(const Program& program, const StateMap& map, std::size_t cell);
// "one cell = 4096 bytes"
[[nodiscard]] std::string BlockSizeText(const Program& program, const StateMap& map);
// What a kind of cell is called, in the language loaded; a patch by its name.
[[nodiscard]] std::string KindText(const Program& program, const StateMap& map, const MapCell& cell);

} // namespace pictavo
