#pragma once
// The FullFlash commands that write patches and table files: Save Patch,
// Change PNG, BuckUp PIT and Rebuild PIT. The fullflash itself is only read.

// std
#include <filesystem>
#include <optional>

#include "app/commandresult.h"
#include "app/program.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"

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

// Writes the copy of a sound check to out after the overwrite question, never
// over the fullflash or the patch; stopped after the message of a failed
// write.
CommandResult WritePatchedFullflash(Program& program, const PatchCheck& check, const std::filesystem::path& out);

} // namespace pictavo
