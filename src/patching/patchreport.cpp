/*
 * Words the results of reading and checking patches, and what they change, as lines of text for a
 * person. Results name a patch by its place in the set, and the names passed in are looked up by
 * that place, so both must have the same order. Problem lines are fixed English, while effect and
 * outcome lines take their words from ReportWords.
 */
#include "patching/patchreport.h"

#include "foundations/hextext.h"

namespace pictavo {

namespace {

// Data offsets as the picture list writes them: seven hex digits.
std::string EntryText(const std::optional<TableEntry>& entry, const ReportWords& words)
{
    if (!entry)
        return words.noEntry;
    return std::to_string(entry->width) + " x " + std::to_string(entry->height) + ", " + words.type + " "
        + HexText(static_cast<std::uint64_t>(entry->typeCode & 0xFF), 2) + ", " + words.dataAt + " "
        + HexText(static_cast<std::uint64_t>(entry->offset), 7);
}

std::string ChangedEntryLine(const ChangedEntry& entry, const ReportWords& words)
{
    std::string line = words.entry + " " + std::to_string(entry.number) + ": " + EntryText(entry.before, words) + " -> "
        + EntryText(entry.after, words);
    // An entry that is gone afterwards has nothing to decode, so it gets no verdict.
    if (entry.after)
        line += "; " + (entry.decodes ? words.decodes : words.doesNotDecode);
    return line;
}

// Appends the ending as it stands, so it must bring its own space. String literals choose this
// overload, std::string arguments the one that fills a pattern.
std::string Counted(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + (count == 1 ? one : many);
}

// The pattern with "%1" replaced by the value.
std::string WithValue(std::string pattern, const std::string& value)
{
    // Only the first "%1" is replaced; a pattern without one comes back unchanged.
    const std::size_t at = pattern.find("%1");
    if (at != std::string::npos)
        pattern.replace(at, 2, value);
    return pattern;
}

// The count in its form for one or for more.
std::string Counted(std::int64_t count, const std::string& one, const std::string& many)
{
    return WithValue(count == 1 ? one : many, std::to_string(count));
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
    // Without a line number above 0 the name is followed by the colon alone.
    line += problem.line > 0 ? " line " + std::to_string(problem.line) + ": " : std::string(": ");
    line += problem.message;
    if (problem.by)
        line += "; " + NameOf(names, problem.by->patch) + " line " + std::to_string(problem.by->line) + " changed them";
    return line;
}

std::vector<std::string> ProblemLines(std::span<const std::string> names, const PatchSetCheck& check)
{
    std::vector<std::string> lines;
    // Looping over the patches outside groups the lines by patch in set order, whatever the order
    // of check.problems.
    for (std::size_t patch = 0; patch < check.patches.size(); ++patch) {
        for (const SetProblem& problem : check.problems)
            if (problem.patch == static_cast<int>(patch))
                lines.push_back(ProblemLine(names, problem));
        // A total of kShownProblems + 1 gives "1 more problem not shown". The count holds only if
        // check.problems keeps kShownProblems of a patch that has more.
        const std::int64_t hidden = check.patches[patch].problems - kShownProblems;
        if (hidden > 0)
            lines.push_back(names[patch] + ": " + Counted(hidden, " more problem", " more problems") + " not shown");
    }
    return lines;
}

std::vector<std::string> EffectLines(const PatchEffect& effect, const ReportWords& words)
{
    std::vector<std::string> lines;
    for (const ChangedEntry& entry : effect.entries)
        lines.push_back(ChangedEntryLine(entry, words));
    for (const EmbeddedFile& png : effect.pngs)
        lines.push_back(words.pngAt + " " + HexText(static_cast<std::uint64_t>(png.offset), 8) + ": "
            + std::to_string(png.length) + " " + words.bytes);
    return lines;
}

std::vector<std::string> OutcomeLines(
    std::span<const std::string> names, const PatchSetCheck& check, const ReportWords& words)
{
    std::vector<std::string> lines;
    for (std::size_t patch = 0; patch < check.patches.size(); ++patch) {
        const PatchOutcome& outcome = check.patches[patch];
        // Filled in two steps: the count goes into the problem pattern, and that text into
        // words.refused.
        const std::string refused = Counted(outcome.problems, words.problem, words.problems);
        lines.push_back(names[patch] + ": "
            + (outcome.ok() ? Counted(outcome.lines, words.lineApplies, words.linesApply) + ", "
                        + Counted(outcome.bytes, words.byteChanges, words.bytesChange)
                            : WithValue(words.refused, refused)));
    }
    return lines;
}

} // namespace pictavo
