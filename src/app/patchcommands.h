#pragma once
// The FullFlash commands that write patches and table files: Save Patch,
// Change PNG, BuckUp PIT and Rebuild PIT. The fullflash itself is only read.

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// The pending PNG blocks in the temporary folder.
inline constexpr char kPngPatchName[] = "PNGpatch.vkp";

// Save Patch: a picture block for every marked entry, then the pending PNG
// blocks. Every placement is decided before anything is written, so a patch
// that cannot be made leaves files, marks and menus as they were.
CommandResult SavePatch(Program& program);

// Change PNG: adds a PNG block to the pending PNG patch.
CommandResult ChangePNG(Program& program);

// BuckUp PIT and Rebuild PIT write the table file, then the picture area
// file.
CommandResult BuckUpPIT(Program& program);
CommandResult RebuildPIT(Program& program);

} // namespace pictavo
