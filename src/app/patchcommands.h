#pragma once
// The FullFlash commands that write patches and table files: Save Patch,
// Change PNG, BuckUp PIT and Rebuild PIT. The fullflash itself is only read.

// std

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// The pending PNG blocks in the temporary folder.
inline constexpr char kPngPatchName[] = "PNGpatch.vkp";

// Save Patch: a picture block for every marked entry, then the pending PNG
// blocks. Every placement is decided before anything is written, so a patch
// that cannot be made leaves files, marks and menus as they were. The written
// patch is read back and checked against the open fullflash before it
// replaces the file chosen and before the success message; one that fails
// leaves an old patch of that name as it was, and marks and pending blocks
// stay for another try.
CommandResult SavePatch(Program& program);

// Change PNG: adds a PNG block to the pending PNG patch. A PNG whose block
// would write bytes that a marked picture staying in place or another
// pending PNG block writes is refused with the overlap named.
CommandResult ChangePNG(Program& program);

// False after the message naming the overlap when the GPF2 file, as row's
// replacement, would stay in place over bytes a pending PNG block writes.
[[nodiscard]] bool ReplacementClearsPendingPngs(Program& program, int row, const Bytes& gpf2File);

// BuckUp PIT and Rebuild PIT write the table file, then the picture area
// file.
CommandResult BuckUpPIT(Program& program);
CommandResult RebuildPIT(Program& program);

} // namespace pictavo
