#pragma once
// What happens to replaced pictures and changed PNGs that no patch holds yet
// when the fullflash they belong to goes: closed, another one opened, the
// program ended.

#include "app/program.h"

namespace pictavo {

// Nothing pending: true at once. Else asks str_PendQ + "?" with "Save
// Patch", "Discard" and "Cancel": Save Patch runs Save Patch and answers
// true only once the patch was written; Discard answers true; Cancel false.
[[nodiscard]] bool MayLeavePendingChanges(Program& program);

} // namespace pictavo
