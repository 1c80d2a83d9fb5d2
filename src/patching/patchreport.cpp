#include "patching/patchreport.h"

#include "foundations/hextext.h"

namespace pictavo {

namespace {

// Data offsets as the picture list writes them: seven hex digits.
std::string EntryText(const std::optional<TableEntry>& entry)
{
    if (!entry)
        return "no entry";
    return std::to_string(entry->width) + " x " + std::to_string(entry->height) + ", type "
        + HexText(static_cast<std::uint64_t>(entry->typeCode & 0xFF), 2) + ", data at "
        + HexText(static_cast<std::uint64_t>(entry->offset), 7);
}

std::string ChangedEntryLine(const ChangedEntry& entry)
{
    std::string line
        = "entry " + std::to_string(entry.number) + ": " + EntryText(entry.before) + " -> " + EntryText(entry.after);
    if (entry.after)
        line += entry.decodes ? "; decodes" : "; does not decode";
    return line;
}

std::string Counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + (count == 1 ? one : many);
}

const std::string& NameOf(std::span<const std::string> names, int patch)
{
    return names[static_cast<std::size_t>(patch)];
}

} // namespace

std::string ProblemLine(const PatchProblem& problem)
{
    return "line " + std::to_string(problem.line) + ": " + problem.message;
}

std::string ProblemLine(std::span<const std::string> names, const SetProblem& problem)
{
    std::string line = NameOf(names, problem.patch);
    line += problem.line > 0 ? " line " + std::to_string(problem.line) + ": " : std::string(": ");
    line += problem.message;
    if (problem.by)
        line += "; " + NameOf(names, problem.by->patch) + " line " + std::to_string(problem.by->line) + " changed them";
    return line;
}

std::vector<std::string> ProblemLines(std::span<const std::string> names, const PatchSetCheck& check)
{
    std::vector<std::string> lines;
    for (std::size_t patch = 0; patch < check.patches.size(); ++patch) {
        for (const SetProblem& problem : check.problems)
            if (problem.patch == static_cast<int>(patch))
                lines.push_back(ProblemLine(names, problem));
        const std::int64_t hidden = check.patches[patch].problems - kShownProblems;
        if (hidden > 0)
            lines.push_back(names[patch] + ": " + Counted(hidden, " more problem", " more problems") + " not shown");
    }
    return lines;
}

std::vector<std::string> EffectLines(const PatchEffect& effect)
{
    std::vector<std::string> lines;
    for (const ChangedEntry& entry : effect.entries)
        lines.push_back(ChangedEntryLine(entry));
    for (const EmbeddedFile& png : effect.pngs)
        lines.push_back("PNG at " + HexText(static_cast<std::uint64_t>(png.offset), 8) + ": "
            + std::to_string(png.length) + " bytes");
    return lines;
}

std::vector<std::string> OutcomeLines(std::span<const std::string> names, const PatchSetCheck& check)
{
    std::vector<std::string> lines;
    for (std::size_t patch = 0; patch < check.patches.size(); ++patch) {
        const PatchOutcome& outcome = check.patches[patch];
        lines.push_back(names[patch] + ": "
            + (outcome.ok() ? Counted(outcome.lines, " line applies, ", " lines apply, ")
                        + Counted(outcome.bytes, " byte changes", " bytes change")
                            : "refused (" + Counted(outcome.problems, " problem)", " problems)")));
    }
    return lines;
}

} // namespace pictavo
