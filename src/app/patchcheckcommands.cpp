#include "app/patchcheckcommands.h"

// std
#include <optional>
#include <string>
#include <vector>

#include "app/entrystates.h"
#include "app/fullflashcommands.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

// The patch the person chose and its check; without a check, how the
// command ended: cancelled, or stopped at a message.
struct ChosenPatch {
    Outcome outcome = Outcome::Stopped;
    std::string path;
    std::optional<PatchSetReport> report; // the patch named by its file name
};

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
    const PatchSetReport& report = *chosen.report;
    std::string text = chosen.path + CR;
    for (const std::string& line : report.lines())
        text += CR + line;
    program.showReport(text, TitleOf(program, entry), report.check.ok() ? MessageTone::Notice : MessageTone::Stop);
}

std::vector<int> ChangedRows(const PatchEffect& effect)
{
    std::vector<int> rows;
    for (const ChangedEntry& entry : effect.entries)
        rows.push_back(entry.number);
    return rows;
}
ChosenPatch CheckChosenPatch(Program& program, const std::string& path)
{
    auto report = CheckPatchFiles(program, std::span(&path, 1), PatchDirection::Apply);
    if (report)
        report->names.front() = PathText(TextPath(path).filename());
    return { report ? Outcome::Completed : Outcome::Stopped, path, std::move(report) };
}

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
    return CheckChosenPatch(program, answer.path);
}

// A patch named without a dialog (dropped on the window) needs what the
// entries need.
ChosenPatch CheckNamedPatch(Program& program, const std::string& path)
{
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return {};
    return CheckChosenPatch(program, path);
}

CommandResult ReportCheck(Program& program, const ChosenPatch& chosen)
{
    if (!chosen.report)
        return CommandResult::of(chosen.outcome);
    Report(program, chosen, ControlId::CheckPatch);
    return chosen.report->check.ok() ? CommandResult::completed() : CommandResult::stopped();
}

CommandResult PreviewCheck(Program& program, const ChosenPatch& chosen)
{
    if (!chosen.report)
        return CommandResult::of(chosen.outcome);
    const PatchSetReport& report = *chosen.report;
    if (!report.check.ok()) {
        Report(program, chosen, ControlId::PreviewPatch);
        return CommandResult::stopped();
    }
    program.prompter.status(OutcomeLines(report.names, report.check).back());
    ShowPreview(program, report.check.patched.copy(), report.names.front(), ChangedRows(report.effect));
    return CommandResult::completed();
}

} // namespace

std::vector<std::string> PatchSetReport::lines() const
{
    std::vector<std::string> lines = ProblemLines(names, check);
    const std::vector<std::string> effectLines = EffectLines(effect);
    lines.insert(lines.end(), effectLines.begin(), effectLines.end());
    const std::vector<std::string> outcomeLines = OutcomeLines(names, check);
    lines.insert(lines.end(), outcomeLines.begin(), outcomeLines.end());
    return lines;
}

std::optional<PatchSetReport> CheckPatchFiles(
    Program& program, std::span<const std::string> paths, PatchDirection direction)
{
    if (!program.flash.isOpen())
        return std::nullopt;
    std::vector<FileReader> readers;
    readers.reserve(paths.size());
    for (const std::string& path : paths) {
        InputStatus status = InputStatus::Readable;
        auto reader = FileReader::open(TextPath(path), status);
        if (!reader) {
            program.showMissingFile(path);
            return std::nullopt;
        }
        readers.push_back(std::move(*reader));
    }
    std::vector<const RandomAccessBytes*> texts;
    std::vector<FileIdentity> identities;
    for (const FileReader& reader : readers) {
        texts.push_back(&reader);
        identities.push_back(reader.identity());
    }
    PatchSetReport report = CheckPatchTexts(program, { paths.begin(), paths.end() }, texts, direction);
    report.patchFiles = std::move(identities);
    return report;
}

PatchSetReport CheckPatchTexts(Program& program, std::vector<std::string> names,
    std::span<const RandomAccessBytes* const> texts, PatchDirection direction)
{
    const ByteSource& flash = *program.openedFullflash();
    PatchSetReport report { std::move(names), CheckPatchSet(flash.view(), texts, { direction, true }), {}, {} };
    report.effect = DescribePatchEffect(flash, report.check.patched);
    return report;
}

CommandResult WritePatchedFullflash(Program& program, const PatchSetReport& report, const std::filesystem::path& out,
    const OverwriteAnswer& mayOverwrite)
{
    if (!Program::mayWrite(out, mayOverwrite))
        return CommandResult::cancelled();
    std::vector<FileIdentity> inputs = program.protectedInputs();
    inputs.insert(inputs.end(), report.patchFiles.begin(), report.patchFiles.end());
    FileWriter writer(out, inputs);
    report.check.patched.forEachBlock([&writer](std::string_view block) { writer.append(block); });
    if (writer.commit() != WriteStatus::Written) {
        program.showWriteFailure(out);
        return CommandResult::stopped();
    }
    CommandResult result;
    result.written.push_back(out);
    return result;
}

CommandResult CheckPatch(Program& program)
{
    return ReportCheck(program, ChooseAndCheckPatch(program));
}

CommandResult CheckPatchFile(Program& program, const std::string& path)
{
    return ReportCheck(program, CheckNamedPatch(program, path));
}

CommandResult PreviewPatch(Program& program)
{
    return PreviewCheck(program, ChooseAndCheckPatch(program));
}

CommandResult PreviewPatchFile(Program& program, const std::string& path)
{
    return PreviewCheck(program, CheckNamedPatch(program, path));
}

} // namespace pictavo
