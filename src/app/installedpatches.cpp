/*
 * Turns a list of patch files into the state in which the opened fullflash is shown. The paths of
 * a request go through CheckInstalledPatches; a set that passes hands its patched bytes, changed
 * rows and ranges to ShowInstalledPatches and is then remembered, while a faulty one ends in a
 * report. An empty request takes the display back to the fullflash as opened.
 * OfferRememberedPatches sends a remembered set down the same path, so its files are checked again
 * before they are shown.
 */
#include "app/installedpatches.h"

// std
#include <algorithm>

#include "app/entrystates.h"
#include "app/fullflashcommands.h"
#include "app/recentfiles.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

std::string FileNameOf(const std::string& path)
{
    return PathText(TextPath(path).filename());
}

std::vector<int> ChangedRows(const PatchEffect& effect)
{
    std::vector<int> rows;
    for (const ChangedEntry& entry : effect.entries)
        rows.push_back(entry.number);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// "Installed patches..." as a title: "Installed patches".
std::string ReportTitle(const Program& program)
{
    std::string title = PlainCaption(program.controls.caption(ControlId::InstalledPatches));
    while (title.ends_with('.'))
        title.pop_back();
    return title;
}
} // namespace

std::vector<InstalledPatchLine> InstalledPatchLines(const PatchSetReport& report)
{
    // Line i of the outcomes belongs to names[i] and check.patches[i]; the loop relies on the
    // three keeping the same order.
    const std::vector<std::string> outcomes = OutcomeLines(report.names, report.check, report.words);
    std::vector<InstalledPatchLine> lines;
    for (std::size_t patch = 0; patch < outcomes.size(); ++patch) {
        InstalledPatchLine line { outcomes[patch], {}, !report.check.patches[patch].ok(), std::nullopt };
        // The first problem in list order stands for the patch; later ones of the same patch are
        // not shown here.
        const auto first = std::find_if(report.check.problems.begin(), report.check.problems.end(),
            [patch](const SetProblem& problem) { return problem.patch == static_cast<int>(patch); });
        if (first != report.check.problems.end()) {
            line.firstProblem = ProblemLine(report.names, *first);
            if (first->by) {
                line.conflictsWith = report.names[static_cast<std::size_t>(first->by->patch)];
                line.text += " \u2190 " + *line.conflictsWith + " line " + std::to_string(first->by->line);
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<PatchSetReport> CheckInstalledPatches(Program& program, const std::vector<std::string>& paths)
{
    auto report = CheckPatchFiles(program, paths, PatchDirection::Apply);
    // The names are shortened after the check, because until then they are the paths by which the
    // files are opened.
    if (report)
        std::transform(report->names.begin(), report->names.end(), report->names.begin(), FileNameOf);
    return report;
}

InstallPatchesRequest WithPatchesAdded(const Program& program, std::vector<std::string> paths)
{
    InstallPatchesRequest request;
    if (program.installed)
        request.paths = program.installed->paths;
    request.paths.insert(request.paths.end(), paths.begin(), paths.end());
    return request;
}

CommandResult InstallPatches(Program& program, const InstallPatchesRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return CommandResult::stopped();
    if (request.paths.empty()) {
        // RememberInstalledPatches is given the program and no set, so the display has to change
        // before it runs, here and below.
        RemoveInstalledPatches(program);
        RememberInstalledPatches(program);
        return CommandResult::completed();
    }
    const auto report = CheckInstalledPatches(program, request.paths);
    if (!report)
        return CommandResult::stopped();
    if (!report->check.ok()) {
        program.showReport(ReportText(request.paths, *report), ReportTitle(program), MessageTone::Stop);
        return CommandResult::stopped();
    }
    // The report ends with this call, so what is shown gets its own copy of the patched bytes.
    ShowInstalledPatches(program, report->check.patched.copy(),
        { {}, request.paths, ChangedRows(report->effect), report->check.patched.rangesByPatch() });
    RememberInstalledPatches(program);
    return CommandResult::completed();
}

CommandResult OfferRememberedPatches(Program& program)
{
    // With patches already shown the question is skipped: a yes would replace that set, not add to
    // it.
    if (!program.flash.isOpen() || program.installed)
        return CommandResult::completed();
    const std::vector<std::string> remembered = RememberedPatches(program, program.flash.path);
    if (remembered.empty())
        return CommandResult::completed();
    std::string question = program.text("str_Reinst") + "?";
    for (const std::string& path : remembered)
        question += CR + path;
    if (!program.ask(Question::InstallPatches, question, ReportTitle(program)))
        return CommandResult::cancelled();
    return InstallPatches(program, { remembered });
}

} // namespace pictavo
