#pragma once
// The patches a phone carries already: FullFlash > Installed patches shows
// the fullflash as they leave it, so that every command plans on that state,
// and the set of each recent fullflash is offered again when it opens.

// std
#include <optional>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/patchcheckcommands.h"
#include "app/program.h"

namespace pictavo {

// How one patch of a set fares, as the Installed patches dialog lists it.
struct InstalledPatchLine {
    // "A.vkp: 120 lines apply, 3000 bytes change", or the refusal and, for a
    // conflict, the earlier line: "B.vkp: refused (2 problems) <- A.vkp line 12"
    std::string text;
    std::string firstProblem; // the first problem's line of the report; empty for none
    bool refused = false;
    std::optional<std::string> conflictsWith; // the earlier patch whose line changed the bytes this one finds
};

// One line per patch of the set, in install order; names are the file names.
[[nodiscard]] std::vector<InstalledPatchLine> InstalledPatchLines(const PatchSetReport& report);

// The set checked against the opened fullflash, each patch named by its file
// name; nullopt after the missing-file message.
[[nodiscard]] std::optional<PatchSetReport> CheckInstalledPatches(
    Program& program, const std::vector<std::string>& paths);

struct InstallPatchesRequest {
    std::vector<std::string> paths; // in install order; none: the fullflash as opened
};

// The installed patches shown, then these.
[[nodiscard]] InstallPatchesRequest WithPatchesAdded(const Program& program, std::vector<std::string> paths);

// Checks the set against the opened fullflash: when every patch applies, the
// fullflash is shown as they leave it and the set is remembered for it; else
// the report of the faults (stopped), and nothing changes.
CommandResult InstallPatches(Program& program, const InstallPatchesRequest& request);

// After a fullflash opened: offers its remembered set again.
CommandResult OfferRememberedPatches(Program& program);

} // namespace pictavo
