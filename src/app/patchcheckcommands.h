#pragma once
// Check patches, and the checks of check-patch and
// apply-patch: patch files, Pictavo's or anyone's, held against the
// fullflash the person opened before they reach a phone.

// std
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/program.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"
#include "patching/patchreport.h"

namespace pictavo {

// Patch files applied in the order given to the fullflash the person opened,
// also while installed patches are shown.
struct PatchSetReport {
    std::vector<std::string> names; // as given
    PatchSetCheck check;
    PatchEffect effect; // of the patches that apply
    std::vector<FileIdentity> patchFiles; // which no output may replace
    ReportWords words; // of the language chosen

    // The faults, the changed entries and PNGs, and a line per patch.
    [[nodiscard]] std::vector<std::string> lines() const;
};

// The words of the report in the language chosen.
[[nodiscard]] ReportWords ReportWordsOf(const Catalogue& catalogue);

// The report a dialog shows: the paths of the files chosen, then the lines;
// Check patch puts a line before it that says whether the patches apply.
[[nodiscard]] std::string ReportText(std::span<const std::string> paths, const PatchSetReport& report);

// nullopt without an open fullflash, or after the missing-file message. A
// patch without a single offset line is refused.
[[nodiscard]] std::optional<PatchSetReport> CheckPatchFiles(
    Program& program, std::span<const std::string> paths, PatchDirection direction);
// The same for patch texts at hand, named as given.
[[nodiscard]] PatchSetReport CheckPatchTexts(Program& program, std::vector<std::string> names,
    std::span<const RandomAccessBytes* const> texts, PatchDirection direction);

// Writes the fullflash as the patches of a sound check leave it to out,
// never over the fullflash or a patch; cancelled when the answer keeps a file
// there, stopped after the message of a failed write.
CommandResult WritePatchedFullflash(Program& program, const PatchSetReport& report, const std::filesystem::path& out,
    const OverwriteAnswer& mayOverwrite);

// Shows the report of chosen patches, checked after the installed ones: the
// faults by patch and line, the entries and PNGs they change, and a line per
// patch. Stopped when a patch has a fault.
CommandResult CheckPatch(Program& program);
// The same for a patch named without a dialog (one dropped on the window).
CommandResult CheckPatchFile(Program& program, const std::string& path);

} // namespace pictavo
