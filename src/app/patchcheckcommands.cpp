#include "app/patchcheckcommands.h"

// std
#include <optional>
#include <string>
#include <vector>

#include "app/fullflashcommands.h"
#include "app/patchcommands.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

struct ChosenPatch {
    std::string path;
    PatchCheck check;
};

// nullopt with how the command ended: cancelled, or stopped at a message.
std::optional<ChosenPatch> ChooseAndCheckPatch(Program& program, Outcome& outcome)
{
    outcome = Outcome::Stopped;
    if (!program.flash.isOpen())
        return std::nullopt;
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { { "ViKlay Patch File (*.vkp)", "*.vkp" } };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    outcome = answer.outcome;
    if (!answer.chosen())
        return std::nullopt;
    auto check = CheckPatchFile(program, TextPath(answer.path), PatchDirection::Apply);
    if (!check) {
        outcome = Outcome::Stopped;
        return std::nullopt;
    }
    return ChosenPatch { answer.path, std::move(*check) };
}

// "Check patch..." as a dialog title: "Check patch".
std::string TitleOf(const Program& program, const char* entry)
{
    std::string title = PlainCaption(program.controls.caption(entry));
    while (title.ends_with('.'))
        title.pop_back();
    return title;
}

void Report(Program& program, const ChosenPatch& chosen, const char* entry)
{
    const AppliedPatch& applied = chosen.check.applied;
    const std::vector<std::string> lines
        = applied.ok() ? EffectLines(applied, chosen.check.effect) : ProblemLines(applied);
    std::string text = chosen.path + CR;
    for (const std::string& line : lines)
        text += CR + line;
    program.prompter.report(text, TitleOf(program, entry), applied.ok() ? MessageTone::Notice : MessageTone::Stop);
}

std::vector<int> ChangedRows(const PatchEffect& effect)
{
    std::vector<int> rows;
    for (const ChangedEntry& entry : effect.entries)
        rows.push_back(entry.number);
    return rows;
}
} // namespace

CommandResult CheckPatch(Program& program)
{
    Outcome outcome = Outcome::Stopped;
    const std::optional<ChosenPatch> chosen = ChooseAndCheckPatch(program, outcome);
    if (!chosen)
        return CommandResult::of(outcome);
    Report(program, *chosen, "mnu_Tools_CheckPatch");
    return chosen->check.applied.ok() ? CommandResult::completed() : CommandResult::stopped();
}

CommandResult PreviewPatch(Program& program)
{
    Outcome outcome = Outcome::Stopped;
    const std::optional<ChosenPatch> chosen = ChooseAndCheckPatch(program, outcome);
    if (!chosen)
        return CommandResult::of(outcome);
    const AppliedPatch& applied = chosen->check.applied;
    if (!applied.ok()) {
        Report(program, *chosen, "mnu_Fullflash_PreviewPatch");
        return CommandResult::stopped();
    }
    program.prompter.status(EffectLines(applied, chosen->check.effect).back());
    ShowPreview(
        program, applied.patched, PathText(TextPath(chosen->path).filename()), ChangedRows(chosen->check.effect));
    return CommandResult::completed();
}

} // namespace pictavo
