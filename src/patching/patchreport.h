#pragma once
// The check of a patch as lines of text: the faults by line, or what the
// patch changes in the pictures. The command line prints them; a dialog can
// show them.

// std
#include <string>
#include <vector>

#include "patching/patchapplier.h"
#include "patching/patcheffect.h"

namespace pictavo {

// "line 12: old bytes 00 do not match the file, which holds AA at 00000010"
[[nodiscard]] std::string ProblemLine(const PatchProblem& problem);
[[nodiscard]] std::vector<std::string> ProblemLines(const AppliedPatch& applied);

// One line per changed entry and per changed PNG, then a closing line that
// counts the lines applied and the bytes changed.
[[nodiscard]] std::vector<std::string> EffectLines(const AppliedPatch& applied, const PatchEffect& effect);

} // namespace pictavo
