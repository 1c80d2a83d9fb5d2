#pragma once
// Check patch and Preview patch: a patch file, Pictavo's or anyone's, held
// against the fullflash the person opened before it reaches a phone.

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// Shows the report of a chosen patch: its faults by line, or the entries and
// PNGs it changes. Stopped when the patch has a fault.
CommandResult CheckPatch(Program& program);

// Shows the fullflash as a chosen patch leaves it, in memory only, or the
// report of the patch's faults (stopped then).
CommandResult PreviewPatch(Program& program);

} // namespace pictavo
