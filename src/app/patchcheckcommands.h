#pragma once
// Check patch and Preview patch: a patch file, Pictavo's or anyone's, held
// against the fullflash the person opened before it reaches a phone.

// std
#include <filesystem>
#include <optional>

#include "app/commandresult.h"
#include "app/program.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"

namespace pictavo {

// A patch file, Pictavo's or anyone's, applied to a copy of the open
// fullflash in the direction given.
struct PatchCheck {
    AppliedPatch applied; // the faults by line, the copy and its changed bytes
    PatchEffect effect; // what the copy changes in the pictures; empty when a check failed
    std::optional<FileIdentity> patchFile; // which no output may replace
};

// Against the fullflash the person opened, also while a preview is shown;
// nullopt without an open fullflash, or after the missing-file message.
[[nodiscard]] std::optional<PatchCheck> CheckPatchFile(
    Program& program, const std::filesystem::path& patch, PatchDirection direction);

// Writes the copy of a sound check to out, never over the fullflash or the
// patch; cancelled when the answer keeps a file there, stopped after the
// message of a failed write.
CommandResult WritePatchedFullflash(
    Program& program, const PatchCheck& check, const std::filesystem::path& out, const OverwriteAnswer& mayOverwrite);

// Shows the report of a chosen patch: its faults by line, or the entries and
// PNGs it changes. Stopped when the patch has a fault.
CommandResult CheckPatch(Program& program);

// Shows the fullflash as a chosen patch leaves it, in memory only, or the
// report of the patch's faults (stopped then).
CommandResult PreviewPatch(Program& program);

} // namespace pictavo
