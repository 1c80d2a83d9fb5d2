#pragma once
// The check of a set of patches as lines of text: the faults by patch and
// line, what the patches change in the pictures, and how each patch fared.
// The command line prints them; a dialog shows them.

// std
#include <span>
#include <string>
#include <vector>

#include "patching/patchapplier.h"
#include "patching/patcheffect.h"

namespace pictavo {

// The words of the report; "%1" stands for a number. English unless a front
// end gives those of its language.
struct ReportWords {
    std::string entry = "entry";
    std::string noEntry = "no entry";
    std::string type = "type";
    std::string dataAt = "data at";
    std::string decodes = "decodes";
    std::string doesNotDecode = "does not decode";
    std::string pngAt = "PNG at";
    std::string bytes = "bytes";
    std::string lineApplies = "%1 line applies";
    std::string linesApply = "%1 lines apply";
    std::string byteChanges = "%1 byte changes";
    std::string bytesChange = "%1 bytes change";
    std::string refused = "refused (%1)";
    std::string problem = "%1 problem";
    std::string problems = "%1 problems";
    // The one-line verdict Check patch's report starts with.
    std::string apply = "The patches apply to this fullflash";
    std::string doNotApply = "The patches do not apply to this fullflash";
};

// "line 12: old bytes 00 do not match the file, which holds AA at 00000010"
[[nodiscard]] std::string ProblemLine(const PatchProblem& problem);

// names are the patches' file names as given, in the order of the set.
// "B.vkp line 40: old bytes FF do not match the file, which holds 8A at
// 00A00010; A.vkp line 12 changed them"
[[nodiscard]] std::string ProblemLine(std::span<const std::string> names, const SetProblem& problem);
// The shown problems, and for a patch with more a line that counts the rest.
[[nodiscard]] std::vector<std::string> ProblemLines(std::span<const std::string> names, const PatchSetCheck& check);

// One line per changed entry and per changed PNG.
[[nodiscard]] std::vector<std::string> EffectLines(const PatchEffect& effect, const ReportWords& words = {});

// One line per patch: "A.vkp: 120 lines apply, 3000 bytes change" or
// "B.vkp: refused (2 problems)".
[[nodiscard]] std::vector<std::string> OutcomeLines(
    std::span<const std::string> names, const PatchSetCheck& check, const ReportWords& words = {});

} // namespace pictavo
