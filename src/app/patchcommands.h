#pragma once
// The FullFlash commands that write patches and table files: Save Patch,
// Change PNG, BuckUp PIT and Rebuild PIT. The fullflash itself is only read.

// std
#include <filesystem>
#include <vector>

#include "app/program.h"

namespace pictavo {

// The pending PNG blocks in the temporary folder.
inline constexpr char kPngPatchName[] = "PNGpatch.vkp";

// Save Patch: a picture block for every marked entry, then the pending PNG
// blocks. Every placement is decided before anything is written, so a patch
// that cannot be made leaves files, marks and menus as they were.
void SavePatch(Program& program);

// Change PNG: adds a PNG block to the pending PNG patch.
void ChangePNG(Program& program);

// BuckUp PIT and Rebuild PIT; each answers the files it wrote, the table file
// first (Rebuild PIT only when it completed).
std::vector<std::filesystem::path> BuckUpPIT(Program& program);
std::vector<std::filesystem::path> RebuildPIT(Program& program);

} // namespace pictavo
