#include "app/patchcheckcommands.h"

// std
#include <optional>
#include <string>
#include <vector>

#include "app/fullflashcommands.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

std::string_view TextOf(const ByteSource& file)
{
    return { reinterpret_cast<const char*>(file.view().data()), file.view().size() };
}

// The patch the person chose and its check; without a check, how the
// command ended: cancelled, or stopped at a message.
struct ChosenPatch {
    Outcome outcome = Outcome::Stopped;
    std::string path;
    std::optional<PatchCheck> check;
};

ChosenPatch ChooseAndCheckPatch(Program& program)
{
    if (!program.flash.isOpen())
        return {};
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { { "ViKlay Patch File (*.vkp)", "*.vkp" } };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return { answer.outcome, {}, std::nullopt };
    auto check = CheckPatchFile(program, TextPath(answer.path), PatchDirection::Apply);
    return { check ? Outcome::Completed : Outcome::Stopped, answer.path, std::move(check) };
}

// "Check patch..." as a dialog title: "Check patch".
std::string TitleOf(const Program& program, ControlId entry)
{
    std::string title = PlainCaption(program.controls.caption(entry));
    while (title.ends_with('.'))
        title.pop_back();
    return title;
}

void Report(Program& program, const ChosenPatch& chosen, ControlId entry)
{
    const AppliedPatch& applied = chosen.check->applied;
    const std::vector<std::string> lines
        = applied.ok() ? EffectLines(applied, chosen.check->effect) : ProblemLines(applied);
    std::string text = chosen.path + CR;
    for (const std::string& line : lines)
        text += CR + line;
    program.showReport(text, TitleOf(program, entry), applied.ok() ? MessageTone::Notice : MessageTone::Stop);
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
    const ChosenPatch chosen = ChooseAndCheckPatch(program);
    if (!chosen.check)
        return CommandResult::of(chosen.outcome);
    Report(program, chosen, ControlId::CheckPatch);
    return chosen.check->applied.ok() ? CommandResult::completed() : CommandResult::stopped();
}

CommandResult PreviewPatch(Program& program)
{
    const ChosenPatch chosen = ChooseAndCheckPatch(program);
    if (!chosen.check)
        return CommandResult::of(chosen.outcome);
    const AppliedPatch& applied = chosen.check->applied;
    if (!applied.ok()) {
        Report(program, chosen, ControlId::PreviewPatch);
        return CommandResult::stopped();
    }
    program.prompter.status(EffectLines(applied, chosen.check->effect).back());
    ShowPreview(
        program, applied.patched, PathText(TextPath(chosen.path).filename()), ChangedRows(chosen.check->effect));
    return CommandResult::completed();
}

std::optional<PatchCheck> CheckPatchFile(Program& program, const std::filesystem::path& patch, PatchDirection direction)
{
    if (!program.flash.isOpen())
        return std::nullopt;
    const auto text = ByteSource::openFile(patch);
    if (!text) {
        program.showMissingFile(PathText(patch));
        return std::nullopt;
    }
    const ByteSource& flash = *program.openedFullflash();
    PatchCheck check { ApplyPatchText(flash.view(), TextOf(*text), direction), {}, text->identity() };
    if (check.applied.ok())
        check.effect = DescribePatchEffect(flash, check.applied.patched, check.applied.changed);
    return check;
}

CommandResult WritePatchedFullflash(
    Program& program, const PatchCheck& check, const std::filesystem::path& out, const OverwriteAnswer& mayOverwrite)
{
    std::optional<InputInUse> inUse;
    if (check.patchFile)
        inUse.emplace(program, *check.patchFile);
    if (!Program::mayWrite(out, mayOverwrite))
        return CommandResult::cancelled();
    if (!program.writeFile(out, TextOf(check.applied.patched)))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(out);
    return result;
}

} // namespace pictavo
