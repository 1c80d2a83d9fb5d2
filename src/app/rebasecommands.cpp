/*
 * Reworks a patch to go on top of a set of installed patches and writes the result as a file.
 * RebasePatchFile checks the patch by itself, then the installed ones together, and hands both
 * patched states with the opened fullflash to RebasePatch. Only a successful result leads to the
 * overwrite question and the write. AskMovePictures is the dialog form, which asks for the output
 * path first and reports success at the end.
 */
#include "app/rebasecommands.h"

// std
#include <optional>
#include <span>

#include "app/entrystates.h"
#include "app/patchcheckcommands.h"
#include "app/patchcommands.h"
#include "foundations/dialoganswer.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

// The report of patches that must apply; nullopt after their problems.
std::optional<PatchSetReport> SoundPatches(Program& program, std::span<const std::string> paths)
{
    auto report = CheckPatchFiles(program, paths, PatchDirection::Apply);
    if (!report)
        return std::nullopt;
    if (report->check.ok())
        return report;
    std::string problems;
    // The separator goes before each line but the first, so two problems A and B give A, CR, B
    // with none at either end.
    for (const std::string& line : ProblemLines(report->names, report->check))
        problems += (problems.empty() ? "" : std::string(1, CR)) + line;
    program.showMessage(problems);
    return std::nullopt;
}

std::string RefusalText(const Program& program, const RebaseRequest& request, const RebaseRefusal& refusal)
{
    const std::string line = " " + program.text("str_RpAtLine") + " ";
    std::string text = request.patch;
    if (refusal.line > 0)
        text += line + std::to_string(refusal.line);
    text += ": " + refusal.message;
    // The patch number is an index into request.installed, so the names given to RebasePatch must
    // keep the order of that list.
    if (refusal.installed)
        text += "; " + request.installed[static_cast<std::size_t>(refusal.installed->patch)] + line
            + std::to_string(refusal.installed->line) + " " + program.text("str_RpChgd");
    return text;
}
} // namespace

RebaseResult RebasePatchFile(Program& program, const RebaseRequest& request)
{
    // The later dereference of openedFullflash relies on this check, as that call gives nullptr
    // when no fullflash is open.
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return { CommandResult::stopped(), {} };
    const auto alone = SoundPatches(program, std::span(&request.patch, 1));
    if (!alone)
        return { CommandResult::stopped(), {} };
    // Stays empty when no patches are installed; the bare fullflash then stands in as the state to
    // build on.
    std::optional<PatchSetReport> under;
    if (!request.installed.empty()) {
        under = SoundPatches(program, request.installed);
        if (!under)
            return { CommandResult::stopped(), {} };
    }
    // The fullflash as it was opened, not program.flash, which may already hold installed patches:
    // the ones to count are named by the request and come in through under.
    const ByteSource& flash = *program.openedFullflash();
    const PatchedFlash bare(flash.view());
    const auto text = ByteSource::openFile(TextPath(request.patch));
    if (!text) {
        program.showMissingFile(request.patch);
        return { CommandResult::stopped(), {} };
    }
    // File names without their folders, in the order of request.installed.
    std::vector<std::string> names;
    names.reserve(request.installed.size());
    for (const std::string& path : request.installed)
        names.push_back(PathText(TextPath(path).filename()));
    // The inputs hold pointers to flash, alone, under or bare, and a view of the bytes of text, so
    // these locals must all outlive the call to RebasePatch.
    const RebaseInputs inputs { &flash, &alone->check.patched, under ? &under->check.patched : &bare,
        { reinterpret_cast<const char*>(text->view().data()), text->view().size() },
        program.controls.caption(ControlId::MainWindow), names, program.flash.freeSpacePosition };
    const auto rebased = RebasePatch(inputs);
    if (const auto* refusal = std::get_if<RebaseRefusal>(&rebased)) {
        program.showMessage(RefusalText(program, request, *refusal));
        return { CommandResult::stopped(), {} };
    }
    const auto& moved = std::get<RebasedPatch>(rebased);
    // Asked only once there is something to write, so a refused patch never troubles the person
    // with the overwrite question.
    if (!Program::mayWrite(request.out, request.mayOverwrite))
        return { CommandResult::cancelled(), {} };
    // The patch files that were read join the protected inputs, so an output path naming the patch
    // itself or an installed one is not written over.
    std::vector<FileIdentity> inputsInUse = program.protectedInputs();
    inputsInUse.insert(inputsInUse.end(), alone->patchFiles.begin(), alone->patchFiles.end());
    if (under)
        inputsInUse.insert(inputsInUse.end(), under->patchFiles.begin(), under->patchFiles.end());
    if (WriteFileSafely(request.out, moved.text, inputsInUse) != WriteStatus::Written) {
        program.showWriteFailure(request.out);
        return { CommandResult::stopped(), {} };
    }
    RebaseResult result { CommandResult::completed(), moved.moves };
    // The path is listed as written only after the write has succeeded; the earlier returns carry
    // no output.
    result.result.written.push_back(request.out);
    return result;
}

CommandResult AskMovePictures(Program& program, const std::string& patch, std::vector<std::string> installed)
{
    const std::optional<std::filesystem::path> path = AskPatchPath(program);
    if (!path)
        return CommandResult::cancelled();
    RebaseResult moved = RebasePatchFile(program, { patch, std::move(installed), *path, program.overwriteQuestion() });
    // Failures have shown their own messages by now and a cancelled overwrite needs none, so only
    // completion is announced.
    if (moved.result.isCompleted())
        program.showSuccess();
    return moved.result;
}

} // namespace pictavo
