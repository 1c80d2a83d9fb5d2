// check-patch and apply-patch: any ViKlay patch held against a fullflash, and
// the patched copy written as a new file.

// std
#include <filesystem>

#include "app/patchcheckcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo::cli {

namespace {

void PrintLines(const std::vector<std::string>& lines, std::ostream& out)
{
    for (const std::string& line : lines)
        out << line << '\n';
}

// Type codes as the list writes them: two hex digits.
void PrintJsonEntry(const TableEntry& entry, std::ostream& out)
{
    out << "{\"width\":" << entry.width << ",\"height\":" << entry.height
        << ",\"type\":" << JsonString(HexText(static_cast<std::uint64_t>(entry.typeCode & 0xFF), 2))
        << ",\"offset\":" << entry.offset << '}';
}

void PrintJsonSide(const std::optional<TableEntry>& entry, std::ostream& out)
{
    if (entry)
        PrintJsonEntry(*entry, out);
    else
        out << "null";
}

template <typename Item, typename Print>
void PrintJsonArray(const std::vector<Item>& items, std::ostream& out, Print print)
{
    out << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out << ',';
        print(items[i]);
    }
    out << ']';
}

void PrintJson(const PatchCheck& check, std::ostream& out)
{
    out << "{\"ok\":" << (check.applied.ok() ? "true" : "false") << ",\"problems\":";
    PrintJsonArray(check.applied.problems, out, [&](const PatchProblem& problem) {
        out << "{\"line\":" << problem.line << ",\"message\":" << JsonString(problem.message) << '}';
    });
    out << ",\"entries\":";
    PrintJsonArray(check.effect.entries, out, [&](const ChangedEntry& entry) {
        out << "{\"number\":" << entry.number << ",\"old\":";
        PrintJsonSide(entry.before, out);
        out << ",\"new\":";
        PrintJsonSide(entry.after, out);
        out << ",\"decodes\":" << (entry.decodes ? "true" : "false") << '}';
    });
    out << ",\"pngs\":";
    PrintJsonArray(check.effect.pngs, out,
        [&](const EmbeddedFile& png) { out << "{\"offset\":" << png.offset << ",\"length\":" << png.length << '}'; });
    out << "}\n";
}

// The faults go to stderr in either form, so a script that reads only the
// exit code and stderr learns the failing lines.
std::optional<PatchCheck> CheckedPatch(Context& context, PatchDirection direction)
{
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return std::nullopt;
    auto check = CheckPatchFile(context.program, TextPath(context.args.positional[1]), direction);
    if (check)
        PrintLines(ProblemLines(check->applied), context.err);
    return check;
}

CommandResult RunCheckPatch(Context& context)
{
    const auto check = CheckedPatch(context, PatchDirection::Apply);
    if (!check)
        return CommandResult::stopped();
    if (context.args.has("--json"))
        PrintJson(*check, context.out);
    else if (check->applied.ok())
        PrintLines(EffectLines(check->applied, check->effect), context.out);
    return check->applied.ok() ? CommandResult::completed() : CommandResult::stopped();
}

bool SameFile(const std::string& a, const std::string& b)
{
    const auto identity = IdentityOf(TextPath(a));
    return identity && identity == IdentityOf(TextPath(b));
}

CommandResult RunApplyPatch(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "NEW");
    for (const std::string& input : context.args.positional)
        if (SameFile(out, input)) {
            context.err << "pictavo-cli apply-patch: " << out << " is the input " << input
                        << "; the patched copy needs a file of its own\n";
            return CommandResult::stopped();
        }
    const auto check
        = CheckedPatch(context, context.args.has("--revert") ? PatchDirection::Revert : PatchDirection::Apply);
    if (!check || !check->applied.ok())
        return CommandResult::stopped();
    CommandResult result = WritePatchedFullflash(context.program, *check, TextPath(out), ForceAnswer(context.args));
    NoteKeptFile(context, result, out + " exists; --force writes over it");
    return result;
}

} // namespace

Command CheckPatchCommand()
{
    return { "check-patch", "check-patch FLASH PATCH [--json]",
        "Reads the ViKlay patch PATCH (Pictavo's or anyone's) and applies its lines in order to a copy of FLASH "
        "in memory: each line's old bytes must match the copy as the lines before it left it (or be FF under "
        "#pragma enable old_equal_ff), every byte must lie inside the file, and no byte may be changed by two "
        "lines. Prints the table entries the patch changes (old and new size, type and data offset, and whether "
        "the new picture decodes) and the PNGs it changes, then a line that counts the lines and the changed "
        "bytes. A failing line is printed on stderr with its 1-based number, and the exit code is 1. --json prints "
        "one object: {\"ok\", \"problems\": [{\"line\", \"message\"}], \"entries\": [{\"number\", \"old\": "
        "{\"width\", \"height\", \"type\", \"offset\"}, \"new\": {...}, \"decodes\"}], \"pngs\": [{\"offset\", "
        "\"length\"}]} (\"old\" or \"new\" is null for an entry the table does not reach).",
        { "--json" }, 2, 2, RunCheckPatch };
}

Command ApplyPatchCommand()
{
    return { "apply-patch", "apply-patch FLASH PATCH -o NEW [--revert]",
        "Checks PATCH against FLASH as check-patch does and, when every check holds, writes the patched copy as "
        "NEW (never over FLASH or PATCH). --revert applies the patch backwards, last line first: its new bytes "
        "must match and its old bytes are written, which returns a patched fullflash to its original. Prints "
        "nothing on success.",
        { "-o", "--revert" }, 2, 2, RunApplyPatch };
}

} // namespace pictavo::cli
