/*
 * Checks patch files in order against the opened fullflash and turns the result into a report, a
 * patched fullflash on disk or an offer to move a patch. CheckPatchFiles opens the files and
 * passes their bytes to CheckPatchTexts, which fills the PatchSetReport that the other functions
 * read. The check commands put the installed patches before the chosen ones, so patch indexes in
 * their report count the whole set, while ChosenPatches keeps the chosen paths alone. Code that
 * goes from one to the other must subtract the number of installed patches.
 */
#include "app/patchcheckcommands.h"

// std
#include <optional>
#include <string>
#include <vector>

#include "app/entrystates.h"
#include "app/rebasecommands.h"
#include "foundations/dialoganswer.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

// The patches the person chose and the check of the set: the installed
// patches first, then the chosen ones; without a check, how the command
// ended: cancelled, or stopped at a message.
struct ChosenPatches {
    // Stopped by default, so that an early "return {}" after a message already means that the
    // command stopped.
    Outcome outcome = Outcome::Stopped;
    std::vector<std::string> paths;
    std::optional<PatchSetReport> report; // the patches named by their file names
};

// Checks the chosen patches after the installed ones.
ChosenPatches CheckChosenPatches(Program& program, std::vector<std::string> chosen)
{
    // Only the chosen files are looked for here; a missing installed patch is noticed later, when
    // CheckPatchFiles opens the whole set.
    for (const std::string& path : chosen) {
        if (FileMissing(TextPath(path))) {
            program.showMissingFile(path);
            return {};
        }
    }
    // Installed patches come first because order decides who is at fault: when two patches change
    // the same bytes, the later one is refused.
    std::vector<std::string> set = program.installed ? program.installed->paths : std::vector<std::string> {};
    set.insert(set.end(), chosen.begin(), chosen.end());
    auto report = CheckPatchFiles(program, set, PatchDirection::Apply);
    if (report)
        for (std::string& name : report->names)
            name = PathText(TextPath(name).filename());
    return { report ? Outcome::Completed : Outcome::Stopped, std::move(chosen), std::move(report) };
}

ChosenPatches ChooseAndCheckPatches(Program& program)
{
    if (!program.flash.isOpen())
        return {};
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltVkp", "*.vkp") };
    std::vector<std::string> chosen;
    for (const std::string& answer : program.prompter.openFiles(request))
        if (std::string path = TrimDialogAnswer(answer); !path.empty())
            chosen.push_back(std::move(path));
    // Answers that are empty after trimming were dropped above, so a dialog closed without a file
    // ends as cancelled and does not start a check of the installed patches alone.
    if (chosen.empty())
        return { Outcome::Cancelled, {}, std::nullopt };
    return CheckChosenPatches(program, std::move(chosen));
}

// "Check patch..." as a dialog title: "Check patch".
std::string TitleOf(const Program& program, ControlId entry)
{
    std::string title = PlainCaption(program.controls.caption(entry));
    while (title.ends_with('.'))
        title.pop_back();
    return title;
}

// Needs a report, which ReportCheck makes sure of. The paths at the top are the chosen ones, but
// the lines below them cover the installed patches too.
void Report(Program& program, const ChosenPatches& chosen)
{
    const PatchSetReport& report = *chosen.report;
    // The verdict first, in a line of its own, before the details.
    const std::string verdict = (report.check.ok() ? report.words.apply : report.words.doNotApply) + "." + CR + CR;
    program.showReport(verdict + ReportText(chosen.paths, report), TitleOf(program, ControlId::CheckPatch),
        report.check.ok() ? MessageTone::Notice : MessageTone::Stop);
}

// The first chosen patch that an earlier line's change refused, and the
// patches before it that apply.
struct CollidingPatch {
    std::string path;
    std::vector<std::string> before;
};

std::optional<CollidingPatch> FirstCollidingPatch(const Program& program, const ChosenPatches& chosen)
{
    const PatchSetCheck& check = chosen.report->check;
    // The report has one result per patch of the set, so the surplus over the chosen paths is the
    // installed count: 5 results and 3 chosen paths give 2. The comparison keeps the unsigned
    // subtraction from wrapping.
    const std::size_t installed
        = chosen.paths.size() <= check.patches.size() ? check.patches.size() - chosen.paths.size() : 0;
    // Read from the program again, so the installed patches must still be those the check ran
    // with.
    const std::vector<std::string> set = program.installed ? program.installed->paths : std::vector<std::string> {};
    for (const SetProblem& problem : check.problems) {
        const auto place = static_cast<std::size_t>(problem.patch);
        // A fault without an earlier line is no collision, and an installed patch is not one the
        // person chose to move.
        if (!problem.by || place < installed)
            continue;
        // With 2 installed patches, a problem at place 3 belongs to chosen.paths[1]. The loop then
        // walks places 0 to 2: 0 and 1 come from the installed set, 2 is chosen.paths[0]. Refused
        // patches are left out of the list.
        CollidingPatch colliding { chosen.paths[place - installed], {} };
        for (std::size_t earlier = 0; earlier < place; ++earlier)
            if (check.patches[earlier].ok())
                colliding.before.push_back(earlier < installed ? set[earlier] : chosen.paths[earlier - installed]);
        return colliding;
    }
    return std::nullopt;
}

// A patch that collides with earlier ones is offered to be moved onto them.
CommandResult OfferToMove(Program& program, const ChosenPatches& chosen)
{
    const std::optional<CollidingPatch> colliding = FirstCollidingPatch(program, chosen);
    // Faults of other kinds end here without a question, as the report has already told of them.
    if (!colliding)
        return CommandResult::stopped();
    std::string offer = PlainCaption(program.controls.caption(ControlId::MovePictures));
    while (offer.ends_with('.'))
        offer.pop_back();
    // A no still ends as stopped, not cancelled, because the check itself found a fault.
    if (!program.ask(
            Question::MovePictures, offer + "?" + CR + colliding->path, TitleOf(program, ControlId::CheckPatch)))
        return CommandResult::stopped();
    return AskMovePictures(program, colliding->path, colliding->before);
}

CommandResult ReportCheck(Program& program, const ChosenPatches& chosen)
{
    // Without a report nothing more is shown: the person either cancelled or the step that failed
    // has ended the command, and its outcome is passed on.
    if (!chosen.report)
        return CommandResult::of(chosen.outcome);
    Report(program, chosen);
    if (chosen.report->check.ok())
        return CommandResult::completed();
    return OfferToMove(program, chosen);
}
} // namespace

std::vector<std::string> PatchSetReport::lines() const
{
    std::vector<std::string> lines = ProblemLines(names, check);
    const std::vector<std::string> effectLines = EffectLines(effect, words);
    lines.insert(lines.end(), effectLines.begin(), effectLines.end());
    const std::vector<std::string> outcomeLines = OutcomeLines(names, check, words);
    lines.insert(lines.end(), outcomeLines.begin(), outcomeLines.end());
    return lines;
}

ReportWords ReportWordsOf(const Catalogue& catalogue)
{
    ReportWords words;
    // Pairs each word's member with its catalogue key. A word added to ReportWords needs a row
    // here as well, or it keeps its default.
    const std::pair<std::string ReportWords::*, const char*> keys[] = {
        { &ReportWords::entry, "str_RpEntry" },
        { &ReportWords::noEntry, "str_RpNoEntry" },
        { &ReportWords::type, "str_RpType" },
        { &ReportWords::dataAt, "str_RpDataAt" },
        { &ReportWords::decodes, "str_RpDecodes" },
        { &ReportWords::doesNotDecode, "str_RpNoDecode" },
        { &ReportWords::pngAt, "str_RpPngAt" },
        { &ReportWords::bytes, "str_RpBytes" },
        { &ReportWords::lineApplies, "str_RpLine1" },
        { &ReportWords::linesApply, "str_RpLineN" },
        { &ReportWords::byteChanges, "str_RpByte1" },
        { &ReportWords::bytesChange, "str_RpByteN" },
        { &ReportWords::refused, "str_RpRefused" },
        { &ReportWords::problem, "str_RpProb1" },
        { &ReportWords::problems, "str_RpProbN" },
        { &ReportWords::apply, "str_VrdOk" },
        { &ReportWords::doNotApply, "str_VrdNo" },
    };
    for (const auto& [word, key] : keys)
        words.*word = catalogue.text(key);
    return words;
}

// Paths end with a CR and lines begin with one, so an empty line parts the two blocks: "a.vkp",
// CR, CR, first line.
std::string ReportText(std::span<const std::string> paths, const PatchSetReport& report)
{
    std::string text;
    for (const std::string& path : paths)
        text += path + CR;
    for (const std::string& line : report.lines())
        text += CR + line;
    return text;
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
        // One file that cannot be opened ends the check of the whole set, since the patches after
        // it would be held against the wrong bytes.
        if (!reader) {
            program.showMissingFile(path);
            return std::nullopt;
        }
        readers.push_back(std::move(*reader));
    }
    // Pointers to the readers are taken once the vector is full, so no growth can move the readers
    // from under them. The readers must stay alive until CheckPatchTexts returns.
    std::vector<const RandomAccessBytes*> texts;
    std::vector<FileIdentity> identities;
    for (const FileReader& reader : readers) {
        texts.push_back(&reader);
        identities.push_back(reader.identity());
    }
    PatchSetReport report = CheckPatchTexts(program, { paths.begin(), paths.end() }, texts, direction);
    // CheckPatchTexts sees bytes and no files, so the identities are added here; a report made
    // from texts at hand has none.
    report.patchFiles = std::move(identities);
    return report;
}

PatchSetReport CheckPatchTexts(Program& program, std::vector<std::string> names,
    std::span<const RandomAccessBytes* const> texts, PatchDirection direction)
{
    // Dereferenced without a test: the caller must have a fullflash open. It is the one the person
    // opened, not the one shown with installed patches, which would already hold their changes.
    const ByteSource& flash = *program.openedFullflash();
    PatchSetReport report { std::move(names), CheckPatchSet(flash.view(), texts, { direction, true }), {}, {},
        ReportWordsOf(program.catalogue) };
    // The effect is read from the patched result inside the report, so the check has to be
    // finished first.
    report.effect = DescribePatchEffect(flash, report.check.patched);
    return report;
}

CommandResult WritePatchedFullflash(Program& program, const PatchSetReport& report, const std::filesystem::path& out,
    const OverwriteAnswer& mayOverwrite)
{
    if (!Program::mayWrite(out, mayOverwrite))
        return CommandResult::cancelled();
    // The writer is told of the program's own inputs and of the patch files, so that out cannot
    // take the place of one of them.
    std::vector<FileIdentity> inputs = program.protectedInputs();
    inputs.insert(inputs.end(), report.patchFiles.begin(), report.patchFiles.end());
    FileWriter writer(out, inputs);
    // The result is passed on block by block, so the whole fullflash need not be joined into one
    // string. Success is judged once, by commit.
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
    return ReportCheck(program, ChooseAndCheckPatches(program));
}

CommandResult CheckPatchFile(Program& program, const std::string& path)
{
    // A patch named without a dialog (dropped on the window) needs what the
    // entries need.
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return CommandResult::stopped();
    return ReportCheck(program, CheckChosenPatches(program, { path }));
}

} // namespace pictavo
