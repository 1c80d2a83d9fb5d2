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

std::int64_t ChangedByteCount(const AppliedPatch& applied)
{
    std::int64_t count = 0;
    for (const ByteRange& range : applied.changed)
        count += range.end - range.begin;
    return count;
}

} // namespace

std::string ProblemLine(const PatchProblem& problem)
{
    return "line " + std::to_string(problem.line) + ": " + problem.message;
}

std::vector<std::string> ProblemLines(const AppliedPatch& applied)
{
    std::vector<std::string> lines;
    for (const PatchProblem& problem : applied.problems)
        lines.push_back(ProblemLine(problem));
    return lines;
}

std::vector<std::string> EffectLines(const AppliedPatch& applied, const PatchEffect& effect)
{
    const std::size_t lineCount = applied.lineCount;
    std::vector<std::string> lines;
    for (const ChangedEntry& entry : effect.entries)
        lines.push_back(ChangedEntryLine(entry));
    for (const EmbeddedFile& png : effect.pngs)
        lines.push_back("PNG at " + HexText(static_cast<std::uint64_t>(png.offset), 8) + ": "
            + std::to_string(png.length) + " bytes");
    lines.push_back(std::to_string(lineCount) + (lineCount == 1 ? " line applies, " : " lines apply, ")
        + std::to_string(ChangedByteCount(applied)) + " bytes change");
    return lines;
}

} // namespace pictavo
