// check-patch and apply-patch: ViKlay patches, Pictavo's or anyone's, held in
// order against a fullflash, and the patched copy written as a new file; and
// diff-flash, the patch between two fullflashes.

// std
#include <climits>
#include <filesystem>
#include <span>

#include "app/patchcheckcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/flashdiff.h"
#include "patching/patchreport.h"
#include "patching/patchtext.h"

namespace pictavo::cli {

namespace {

void PrintLines(const std::vector<std::string>& lines, std::ostream& out)
{
    for (const std::string& line : lines)
        out << line << '\n';
}

// Problem messages are ASCII but for the ellipsis of a cut quote, which JSON
// gets as the character it is rather than as its three bytes.
std::string JsonMessage(const std::string& message)
{
    std::string json = JsonString(message);
    const std::string bytes = "\\u00E2\\u0080\\u00A6";
    // Runs on the text already quoted, where the ellipsis stands as three escapes for its UTF-8
    // bytes E2 80 A6. Searching on from the same place is enough, because the replacement cannot
    // match again.
    for (std::size_t at = json.find(bytes); at != std::string::npos; at = json.find(bytes, at))
        json.replace(at, bytes.size(), "\\u2026");
    return json;
}

// Type codes as the list writes them: two hex digits.
void PrintJsonEntry(const TableEntry& entry, std::ostream& out)
{
    // Only the low byte of the type code is kept, so 0x105 would be written as "05". It goes out
    // as a string because JSON has no hexadecimal numbers.
    out << "{\"width\":" << entry.width << ",\"height\":" << entry.height
        << ",\"type\":" << JsonString(HexText(static_cast<std::uint64_t>(entry.typeCode & 0xFF), 2))
        << ",\"offset\":" << entry.offset << '}';
}

// An entry that is absent on this side is written as null, so the key is there either way.
void PrintJsonSide(const std::optional<TableEntry>& entry, std::ostream& out)
{
    if (entry)
        PrintJsonEntry(*entry, out);
    else
        out << "null";
}

// Writes the items in their order, giving print each item with its 0-based index. The comma goes
// before each item but the first: an empty list gives [] and three items give [a,b,c].
template <typename Item, typename Print>
void PrintJsonArray(const std::vector<Item>& items, std::ostream& out, Print print)
{
    out << '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0)
            out << ',';
        print(items[i], i);
    }
    out << ']';
}

// A stream would print a bool as 1 or 0 by default, which is not a JSON boolean.
const char* JsonBool(bool value)
{
    return value ? "true" : "false";
}

// Patches are numbered by their 1-based place on the command line.
void PrintJson(const PatchSetReport& report, std::ostream& out)
{
    const PatchSetCheck& check = report.check;
    out << "{\"ok\":" << JsonBool(check.ok()) << ",\"patches\":";
    // The outcomes and report.names run in parallel, so the index of an outcome also finds its
    // file name.
    PrintJsonArray(check.patches, out, [&](const PatchOutcome& patch, std::size_t i) {
        out << "{\"file\":" << JsonString(report.names[i]) << ",\"ok\":" << JsonBool(patch.ok())
            << ",\"lines\":" << patch.lines << ",\"bytes\":" << patch.bytes << '}';
    });
    out << ",\"problems\":";
    PrintJsonArray(check.problems, out, [&](const SetProblem& problem, std::size_t) {
        // The patch index counts from 0 and is raised by one, so the first patch is 1; the line
        // number is written as it is.
        out << "{\"patch\":" << problem.patch + 1 << ",\"line\":" << problem.line
            << ",\"message\":" << JsonMessage(problem.message) << ",\"by\":";
        // by names the earlier line that changed the bytes in question, and is null when the
        // problem has no such line.
        if (problem.by)
            out << "{\"patch\":" << problem.by->patch + 1 << ",\"line\":" << problem.by->line << '}';
        else
            out << "null";
        out << '}';
    });
    out << ",\"entries\":";
    PrintJsonArray(report.effect.entries, out, [&](const ChangedEntry& entry, std::size_t) {
        out << "{\"number\":" << entry.number << ",\"old\":";
        PrintJsonSide(entry.before, out);
        out << ",\"new\":";
        PrintJsonSide(entry.after, out);
        out << ",\"decodes\":" << JsonBool(entry.decodes) << '}';
    });
    out << ",\"pngs\":";
    PrintJsonArray(report.effect.pngs, out, [&](const EmbeddedFile& png, std::size_t) {
        out << "{\"offset\":" << png.offset << ",\"length\":" << png.length << '}';
    });
    out << "}\n";
}

// The first positional argument is the fullflash and the rest are patches: FLASH A B gives A and
// B. At least one argument must be there for subspan(1). The span only views the context's
// arguments and must not outlive them.
std::span<const std::string> PatchArguments(const Context& context)
{
    return std::span(context.args.positional).subspan(1);
}

// The faults go to stderr in either form, so a script that reads only the
// exit code and stderr learns the failing lines.
std::optional<PatchSetReport> CheckedPatches(Context& context, PatchDirection direction)
{
    // The patches are checked against the fullflash open in the program, so it has to be opened
    // first. An empty result means that no check took place; a check that found problems still
    // returns its report, so callers must look at ok() as well.
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return std::nullopt;
    auto report = CheckPatchFiles(context.program, PatchArguments(context), direction);
    if (report)
        PrintLines(ProblemLines(report->names, report->check), context.err);
    return report;
}

// Prints results only, as CheckedPatches has already sent the problems to stderr. With --json the
// output is the one object and no other line, which keeps it parseable.
void PrintReport(const PatchSetReport& report, Context& context)
{
    if (context.args.has("--json")) {
        PrintJson(report, context.out);
    } else {
        PrintLines(EffectLines(report.effect), context.out);
        PrintLines(OutcomeLines(report.names, report.check), context.out);
    }
}

CommandResult RunCheckPatch(Context& context)
{
    const auto report = CheckedPatches(context, PatchDirection::Apply);
    if (!report)
        return CommandResult::stopped();
    PrintReport(*report, context);
    // The report is printed even when patches are refused, and a single refused patch is enough to
    // stop the command.
    return report->check.ok() ? CommandResult::completed() : CommandResult::stopped();
}

bool SameFile(const std::string& a, const std::string& b)
{
    // Compares the files' identities instead of their names, so two spellings of one path count as
    // the same file. An output that does not exist yet has no identity and matches nothing;
    // without the first test, two missing files would compare as equal.
    const auto identity = IdentityOf(TextPath(a));
    return identity && identity == IdentityOf(TextPath(b));
}

// False after the note when out names one of the inputs.
bool OutputOfItsOwn(Context& context, const std::string& command, const std::string& out, const char* what)
{
    // Looks at every positional argument, so the output can be neither the fullflash nor one of
    // the patches, and for diff-flash neither OLD nor NEW.
    for (const std::string& input : context.args.positional)
        if (SameFile(out, input)) {
            context.err << "pictavo-cli " << command << ": " << out << " is the input " << input << "; " << what
                        << " needs a file of its own\n";
            return false;
        }
    return true;
}

CommandResult RunApplyPatch(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "NEW");
    // Comes before the inputs are opened, so a clash of names ends the command without any
    // checking work.
    if (!OutputOfItsOwn(context, "apply-patch", out, "the patched copy"))
        return CommandResult::stopped();
    // Both directions share the same check; it builds the resulting copy in memory, and only the
    // direction differs.
    const auto report
        = CheckedPatches(context, context.args.has("--revert") ? PatchDirection::Revert : PatchDirection::Apply);
    // A refused patch is left out of the copy while the others are applied, so a report with a
    // problem must not be written: the result would be only partly patched.
    if (!report || !report->check.ok())
        return CommandResult::stopped();
    CommandResult result = WritePatchedFullflash(context.program, *report, TextPath(out), ForceAnswer(context.args));
    NoteKeptFile(context, result, out + " exists; --force writes over it");
    return result;
}

// Whether the patch, applied to the open fullflash, gives newer byte for byte.
bool GivesNewer(const PatchSetReport& report, std::span<const std::uint8_t> newer)
{
    // Starts from the check's own verdict, so a refused patch can never count as a match.
    bool same = report.check.ok();
    std::size_t at = 0;
    report.check.patched.forEachBlock([&](std::string_view block) {
        // newer must be at least as long as the patched copy, because only the copy's blocks bound
        // the comparison; RunDiffFlash makes sure of it by comparing the sizes first. The cast is
        // needed where char is signed: byte FF would be -1 on one side and 255 on the other.
        same = same
            && std::equal(block.begin(), block.end(), newer.begin() + static_cast<std::ptrdiff_t>(at),
                [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
        // Moves on by the block's length even after a mismatch. After a first block of 4096 bytes,
        // the second is compared from offset 4096 of newer.
        at += block.size();
    });
    return same;
}

// Makes the patch in a FileWriter, reads it back and tries it on OLD, and commits it only when the
// result equals NEW. Each failure before that returns without a commit.
CommandResult RunDiffFlash(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "PATCH");
    if (!OutputOfItsOwn(context, "diff-flash", out, "the patch"))
        return CommandResult::stopped();
    const std::string& newerPath = context.args.positional[1];
    // OLD becomes the program's open fullflash, since both the header's identity and the trial of
    // the patch rely on it. NEW is opened separately below so that it does not take that place.
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    InputStatus status = InputStatus::Readable;
    const auto newer = ByteSource::open(TextPath(newerPath), status);
    if (!newer) {
        context.program.showMissingFile(newerPath);
        return CommandResult::stopped();
    }
    Program& program = context.program;
    const ByteSource& older = *program.flash.file;
    // The old and new bytes are paired by offset, so the sizes have to agree; the trial later
    // depends on this too.
    if (older.size() != newer->size()) {
        context.err << "pictavo-cli diff-flash: " << context.args.positional[0] << " holds " << older.size()
                    << " bytes and " << newerPath << " " << newer->size()
                    << "; a patch cannot change the size of a fullflash\n";
        return CommandResult::stopped();
    }
    // Settles whether an existing output may be replaced before the two files are compared.
    // Keeping it counts as cancelled, not as a failure.
    if (KeptWithoutForce(context, out))
        return CommandResult::cancelled();
    std::vector<FileIdentity> inputs = program.protectedInputs();
    // The program does not know NEW, which was opened here, so its identity is added to the inputs
    // given to the writer.
    if (newer->identity())
        inputs.push_back(*newer->identity());
    FileWriter writer(TextPath(out), inputs);
    // The header must be appended before the comparison starts, because the patch lines follow it
    // directly.
    writer.append(PatchHeader(program.controls.caption(ControlId::MainWindow), program.flash.identity));
    // Each piece of text goes straight to the writer as it is produced, so the patch is not
    // collected in a string here. Only the summary comes back, with the number of lines.
    const FlashDiff diff
        = DiffFlash(older.view(), newer->view(), [&writer](std::string_view text) { writer.append(text); });
    // Stays empty when no byte differs, which is how the end of the function tells the two cases
    // apart.
    std::optional<PatchSetReport> report;
    {
        // Checks what the writer really holds, not what was meant to be written. The reader
        // belongs to the inner block, so it is gone before the commit.
        const std::optional<FileReader> written = writer.readBack();
        if (!written) {
            program.showWriteFailure(TextPath(out));
            return CommandResult::stopped();
        }
        // A patch of the header alone has no offset line and would be refused as a problem, so
        // identical files skip the trial.
        if (diff.lines > 0) {
            // CheckPatchTexts takes a list of pointers to texts, so even the single one is wrapped
            // in an array. It points at the reader, which must stay alive during the call.
            const RandomAccessBytes* const texts[] = { &*written };
            report = CheckPatchTexts(program, { out }, texts, PatchDirection::Apply);
            // The patch is ours: one that does not give NEW never replaces a file.
            if (!GivesNewer(*report, newer->view())) {
                PrintLines(ProblemLines(report->names, report->check), context.err);
                context.err << "pictavo-cli diff-flash: the patch made does not turn " << context.args.positional[0]
                            << " into " << newerPath << "; nothing written\n";
                return CommandResult::stopped();
            }
        }
    }
    // From here on the output is in place; a failed commit is reported like a failed read-back and
    // no report is printed.
    if (writer.commit() != WriteStatus::Written) {
        program.showWriteFailure(TextPath(out));
        return CommandResult::stopped();
    }
    CommandResult result;
    result.written.push_back(TextPath(out));
    // Comes after the commit, so the effect is printed only for a patch that was written.
    // Identical files also count as success, with a note on stderr.
    if (report)
        PrintReport(*report, context);
    else
        context.err << "no byte differs\n";
    return result;
}

} // namespace

// Exactly two files are taken, which is why RunDiffFlash can use positional[0] and positional[1]
// without a test.
Command DiffFlashCommand()
{
    return { "diff-flash", "diff-flash OLD NEW -o PATCH",
        "Writes the patch that turns the fullflash OLD into NEW, two files of the same size: the header of Save "
        "Patch, then one line per run of changed bytes, at most 16 bytes a line, in offset order, with the old and "
        "new bytes. The patch is checked before it is written: applied to OLD it must give NEW byte for byte. Then "
        "prints what check-patch OLD PATCH prints. Identical files give a patch of the header only, and \"no byte "
        "differs\" on stderr.",
        { "-o" }, 2, 2, RunDiffFlash };
}

// At least the fullflash and one patch are needed, with no practical upper limit. The help text
// spells out the JSON keys, so a change in PrintJson has to be made here too.
Command CheckPatchCommand()
{
    return { "check-patch", "check-patch FLASH PATCH... [--json]",
        "Reads the ViKlay patches PATCH (Pictavo's or anyone's) and applies them, in the order given, to one copy "
        "of FLASH in memory, as a phone has them once they were installed one after the other. Within a patch its "
        "lines apply in order: each line's old bytes must match the copy as the earlier lines (of this patch and of "
        "the patches before it) left it (or be FF under #pragma enable old_equal_ff), every byte must lie inside "
        "the file, and no byte may be changed by two lines of the same patch. A patch with a problem, or without a "
        "single offset line, is left out whole and the patches after it are checked without it; a line whose old "
        "bytes an earlier line changed names that line. Each problem is printed on stderr as PATCH line N: "
        "message; the first 100 of a patch are shown and the rest counted. Prints the table entries the patches "
        "that apply change (old and new size, type and data offset, and whether the new picture decodes) and the "
        "PNGs they change, then one line per patch: PATCH: N lines apply, M bytes change, or PATCH: refused (N "
        "problems). Exit code 1 unless every patch applies. --json prints one object: {\"ok\", \"patches\": "
        "[{\"file\", \"ok\", \"lines\", \"bytes\"}], \"problems\": [{\"patch\", \"line\", \"message\", \"by\": "
        "{\"patch\", \"line\"} or null}], \"entries\": [{\"number\", \"old\": {\"width\", \"height\", \"type\", "
        "\"offset\"}, \"new\": {...}, \"decodes\"}], \"pngs\": [{\"offset\", \"length\"}]} (\"patch\" is the "
        "1-based place of the patch on the command line; \"old\" or \"new\" is null for an entry the table does "
        "not reach).",
        { "--json" }, 2, INT_MAX, RunCheckPatch };
}

// The same bounds as check-patch, since both pass their arguments through CheckedPatches. There is
// no --json here, because success prints nothing.
Command ApplyPatchCommand()
{
    return { "apply-patch", "apply-patch FLASH PATCH... -o NEW [--revert]",
        "Checks the patches against FLASH as check-patch does and, when every patch applies, writes the copy with "
        "all of them applied in order as NEW (never over FLASH or a PATCH). --revert takes the patches off again, "
        "the last one first and each one's last line first: their new bytes must match and their old bytes are "
        "written, which returns a patched fullflash to its original. Any problem: exit code 1 and no NEW. Prints "
        "nothing on success.",
        { "-o", "--revert" }, 2, INT_MAX, RunApplyPatch };
}

} // namespace pictavo::cli
