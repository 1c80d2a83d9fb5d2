#pragma once
// The FullFlash commands that make a patch: Save Patch and Change PNG. The
// fullflash itself is only read.

// std
#include <filesystem>
#include <optional>
#include <string>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

struct SavePatchRequest {
    std::filesystem::path path; // ".vkp" appended already
    OverwriteAnswer mayOverwrite;
};

// Save Patch's file dialog, then SavePatch.
CommandResult AskSavePatch(Program& program);
// The answer of the file dialog as the patch's path: ".vkp" appended when it
// does not end so.
[[nodiscard]] std::filesystem::path PatchPath(std::string answer);
// The save dialog of every patch the program writes; nullopt when cancelled.
[[nodiscard]] std::optional<std::filesystem::path> AskPatchPath(Program& program);
// A patch the program wrote, checked against the fullflash shown before it
// replaces a file: false after the message naming the first problem.
[[nodiscard]] bool WrittenPatchChecksOut(
    Program& program, const std::filesystem::path& path, const RandomAccessBytes& written);

// A picture block for every marked entry, then the pending PNG blocks. Every
// placement is decided before anything is written, so a patch that cannot be
// made leaves files, marks and menus as they were. The written patch is read
// back and checked against the open fullflash before it replaces the file
// chosen and before the success message; one that fails leaves an old patch
// of that name as it was, and marks and pending blocks stay for another try.
CommandResult SavePatch(Program& program, const SavePatchRequest& request);

struct ChangePngRequest {
    std::string png; // a PNG file named after the offset of the PNG it replaces
};

// Change PNG's file dialog, then ChangePNG.
CommandResult AskChangePNG(Program& program);
// Adds a PNG block to the pending PNG patch. A PNG whose block would write
// bytes that a marked picture staying in place or another pending PNG block
// writes is refused with the overlap named.
CommandResult ChangePNG(Program& program, const ChangePngRequest& request);

// False after the message naming the overlap when the GPF2 file, as row's
// replacement, would stay in place over bytes a pending PNG block writes.
[[nodiscard]] bool ReplacementClearsPendingPngs(Program& program, int row, const Bytes& gpf2File);

} // namespace pictavo
