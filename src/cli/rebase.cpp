// rebase-patch: a patch made for a fullflash moved onto the fullflash as
// installed patches leave it.

// std
#include <optional>

#include "app/patchcheckcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/filewriter.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"
#include "patching/rebase.h"

namespace pictavo::cli {

namespace {

// Data offsets as the list's PICoffset column writes them.
std::string DataOffsetText(std::int64_t offset)
{
    return HexText(static_cast<std::uint64_t>(offset), 7);
}

// The report of patches that must apply; nullopt after their problems on
// stderr.
std::optional<PatchSetReport> SoundPatches(Context& context, std::span<const std::string> paths)
{
    auto report = CheckPatchFiles(context.program, paths, PatchDirection::Apply);
    if (!report)
        return std::nullopt;
    if (!report->check.ok()) {
        for (const std::string& line : ProblemLines(report->names, report->check))
            context.err << line << '\n';
        return std::nullopt;
    }
    return report;
}

CommandResult RunRebasePatch(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "OUT");
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    Program& program = context.program;
    const std::string& patchPath = context.args.positional[1];
    const std::vector<std::string> installed = context.args.all("--installed");
    const auto alone = SoundPatches(context, std::span(&patchPath, 1));
    if (!alone)
        return CommandResult::stopped();
    std::optional<PatchSetReport> under;
    if (!installed.empty()) {
        under = SoundPatches(context, installed);
        if (!under)
            return CommandResult::stopped();
    }
    const PatchedFlash bare(program.flash.file->view());
    const auto text = ByteSource::openFile(TextPath(patchPath));
    if (!text) {
        program.showMissingFile(patchPath);
        return CommandResult::stopped();
    }
    std::vector<std::string> names;
    names.reserve(installed.size());
    for (const std::string& path : installed)
        names.push_back(PathText(TextPath(path).filename()));
    const RebaseInputs inputs { &*program.flash.file, &alone->check.patched, under ? &under->check.patched : &bare,
        { reinterpret_cast<const char*>(text->view().data()), text->view().size() },
        program.controls.caption(ControlId::MainWindow), names, program.flash.freeSpacePosition };
    const auto rebased = RebasePatch(inputs);
    if (const auto* refusal = std::get_if<RebaseRefusal>(&rebased)) {
        context.err << patchPath;
        if (refusal->line > 0)
            context.err << " line " << refusal->line;
        context.err << ": " << refusal->message;
        if (refusal->installed)
            context.err << "; " << installed[static_cast<std::size_t>(refusal->installed->patch)] << " line "
                        << refusal->installed->line << " changed them";
        context.err << '\n';
        return CommandResult::stopped();
    }
    const auto& moved = std::get<RebasedPatch>(rebased);
    if (!Program::mayWrite(TextPath(out), ForceAnswer(context.args))) {
        CommandResult kept = CommandResult::cancelled();
        NoteKeptFile(context, kept, out + " exists; --force writes over it");
        return kept;
    }
    std::vector<FileIdentity> inputsInUse = program.protectedInputs();
    inputsInUse.insert(inputsInUse.end(), alone->patchFiles.begin(), alone->patchFiles.end());
    if (under)
        inputsInUse.insert(inputsInUse.end(), under->patchFiles.begin(), under->patchFiles.end());
    if (WriteFileSafely(TextPath(out), moved.text, inputsInUse) != WriteStatus::Written) {
        program.showWriteFailure(TextPath(out));
        return CommandResult::stopped();
    }
    for (const EntryMove& move : moved.moves) {
        context.out << "entry " << move.number << ": data ";
        if (move.from == move.to)
            context.out << "stays at " << DataOffsetText(move.from) << '\n';
        else
            context.out << DataOffsetText(move.from) << " -> " << DataOffsetText(move.to) << '\n';
    }
    CommandResult result;
    result.written.push_back(TextPath(out));
    return result;
}

} // namespace

Command RebasePatchCommand()
{
    return { "rebase-patch", "rebase-patch FLASH PATCH -o OUT [--installed P]...",
        "Moves PATCH, made for FLASH, onto FLASH as the installed patches P leave it (checked as check-patch checks "
        "them). PATCH must apply to FLASH alone. Every table entry it changes gets in OUT the same picture (width, "
        "height, type and stored data bytes), placed by Save Patch's rules on that state: in its slot there when it "
        "fits, else in free flash there. Every PNG it changes is written at the same offset with old bytes from that "
        "state, and every other line is kept while its old bytes still match that state. An entry or PNG that an "
        "installed patch changed too, or another line whose old bytes no longer match, stops the command with the "
        "line and the installed patch named, and no OUT. OUT is checked against that state before it is written. "
        "Prints one line per entry: entry N: data FROM -> TO, or entry N: data stays at OFFSET (seven hex digits, as "
        "the list's PICoffset).",
        { "-o", "--installed" }, 2, 2, RunRebasePatch };
}

} // namespace pictavo::cli
