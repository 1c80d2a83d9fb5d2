#pragma once
// Moving a patch made for the open fullflash onto it as installed patches
// leave it: rebase-patch on the command line, and "Move its pictures..." for
// a graphic patch that Check patches found in conflict with an earlier one.

// std
#include <filesystem>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/program.h"
#include "patching/rebase.h"

namespace pictavo {

struct RebaseRequest {
    std::string patch; // made for the fullflash opened
    std::vector<std::string> installed; // in install order; each must apply
    std::filesystem::path out;
    OverwriteAnswer mayOverwrite;
};

struct RebaseResult {
    CommandResult result;
    std::vector<EntryMove> moves; // by entry number, once written
};

// The patch and the installed ones must apply to the fullflash opened, else
// their problems stop it; what cannot be moved stops it with the line and
// the installed patch named. Nothing is written then.
[[nodiscard]] RebaseResult RebasePatchFile(Program& program, const RebaseRequest& request);

// Asks where to save the patch moved onto the installed ones, then moves it
// and shows the success message.
CommandResult AskMovePictures(Program& program, const std::string& patch, std::vector<std::string> installed);

} // namespace pictavo
