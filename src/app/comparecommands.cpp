/*
 * Holds a second fullflash against the shown one and expresses the difference as patch lines,
 * which serve both to find the changed rows and to write the patch file. CompareWith stores its
 * result in the program's comparison, which must be there before SaveDifference can run. The two
 * Ask functions only add the file dialogs. Each command checks its own precondition, so it can
 * also be called without the dialog.
 */
#include "app/comparecommands.h"

// std
#include <algorithm>
#include <vector>

#include "app/entrystates.h"
#include "app/patchcommands.h"
#include "app/pictureview.h"
#include "foundations/dialoganswer.h"
#include "foundations/pathtext.h"
#include "patching/flashdiff.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"
#include "patching/patchreport.h"
#include "patching/patchtext.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

// The span only borrows the text, which must outlive it and stay unchanged meanwhile.
std::span<const std::uint8_t> BytesOf(std::string_view text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// The patch lines from the fullflash shown to other.
FlashDiff DifferenceLines(const Program& program, std::span<const std::uint8_t> other, std::string& lines)
{
    // Pieces are appended, never assigned, so a caller may pass text that already holds a header,
    // as SaveDifference does.
    return DiffFlash(program.flash.file->view(), other, [&lines](std::string_view piece) { lines += piece; });
}

// The rows the difference changes, as a patch of it would change them.
std::vector<int> DifferingRows(const Program& program, const std::string& lines)
{
    // The patch checker is given the generated lines as a set of one patch, and the rows come from
    // the effect of its patched result. Rows found here thus follow the same rules as those of a
    // real patch.
    const SpanBytes text(BytesOf(lines));
    const RandomAccessBytes* const set[] = { &text };
    const PatchSetCheck check = CheckPatchSet(program.flash.file->view(), set, {});
    std::vector<int> rows;
    for (const ChangedEntry& entry : DescribePatchEffect(*program.flash.file, check.patched).entries)
        rows.push_back(entry.number);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Only the file names are taken, so the folders of the installed patches do not reach the patch
// header. With nothing installed the list is empty.
std::vector<std::string> InstalledNames(const Program& program)
{
    std::vector<std::string> names;
    if (program.installed)
        for (const std::string& path : program.installed->paths)
            names.push_back(PathText(TextPath(path).filename()));
    return names;
}

// The byte count decides, not the rows: bytes may differ outside every entry, and then the text
// reports 0 entries with a byte count above zero.
std::string DifferenceStatus(const Program& program, const Comparison& comparison)
{
    if (comparison.differingBytes == 0)
        return program.text("str_NoDiff");
    return std::to_string(comparison.differingRows.size()) + " " + program.text("str_EntDiff") + ", "
        + std::to_string(comparison.differingBytes) + " " + program.text("str_Bytes");
}
} // namespace

CommandResult AskCompareWith(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return CommandResult::stopped();
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltBin", "*.bin") };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    return CompareWith(program, { answer.path });
}

CommandResult CompareWith(Program& program, const CompareRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::fullflashOpen))
        return CommandResult::stopped();
    InputStatus status = InputStatus::Readable;
    std::optional<ByteSource> other = ByteSource::open(TextPath(request.path), status);
    if (!other) {
        // Lack of memory gets its own message; every other failure to open is reported as a
        // missing file.
        if (status == InputStatus::NoMemory)
            program.showMessage(NoMemoryMessage(program.catalogue, request.path));
        else
            program.showMissingFile(request.path);
        return CommandResult::stopped();
    }
    // The other file is read below at the shown file's table offset and layout, and compared with
    // it as a whole, so unequal sizes are refused before any of that.
    if (other->size() != program.flash.file->size()) {
        program.showMessage(program.text("str_SizeDiff") + "!" + CR + request.path);
        return CommandResult::stopped();
    }
    std::string lines;
    const FlashDiff diff = DifferenceLines(program, other->view(), lines);
    // The lines must be complete here, since the differing rows are worked out from them. The
    // result is built in a local, so an earlier comparison stays in place until the new one is
    // ready.
    Comparison comparison { request.path, *other, {}, DifferingRows(program, lines), diff.bytes };
    comparison.rows = ReadPIT(*other, program.flash.identity.pitOffset, program.flash.layout(), [](int) {}).rows;
    // The status text reads the comparison, so it has to come before the move below.
    program.prompter.status(DifferenceStatus(program, comparison));
    program.comparison = std::move(comparison);
    program.notify(Change::List);
    program.notify(Change::Controls);
    // The selected row is shown again now that the comparison is in place. Its result is dropped:
    // a row that cannot be shown does not undo the comparison.
    if (program.selected() != nullptr)
        static_cast<void>(ShowSelectedPicture(program, RowMessages::Held));
    return CommandResult::completed();
}

CommandResult AskSaveDifference(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::comparing))
        return CommandResult::stopped();
    const std::optional<std::filesystem::path> path = AskPatchPath(program);
    if (!path)
        return CommandResult::cancelled();
    return SaveDifference(program, { *path, program.overwriteQuestion() });
}

CommandResult SaveDifference(Program& program, const SaveDifferenceRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::comparing))
        return CommandResult::stopped();
    // Asked before any text is built; a refusal ends as cancelled with nothing written.
    if (!Program::mayWrite(request.path, request.mayOverwrite))
        return CommandResult::cancelled();
    std::string text
        = PatchHeader(program.controls.caption(ControlId::MainWindow), program.flash.identity, InstalledNames(program));
    // The lines were not kept by CompareWith, so they are made afresh here and follow the header
    // in the same text.
    static_cast<void>(DifferenceLines(program, program.comparison->other.view(), text));
    // Declared outside the condition so that it lasts through the write below; a source without an
    // identity leaves it empty.
    std::optional<InputInUse> inUse;
    if (program.comparison->other.identity())
        inUse.emplace(program, *program.comparison->other.identity());
    // The callback judges the bytes read back, and a false result, from the check or from the
    // write, ends the command as stopped with no file listed as written.
    const bool written
        = program.writeCheckedFile(request.path, text, [&program, &request](const RandomAccessBytes& back) {
              return WrittenPatchChecksOut(program, request.path, back);
          });
    if (!written)
        return CommandResult::stopped();
    program.showSuccess();
    CommandResult result;
    result.written.push_back(request.path);
    return result;
}

} // namespace pictavo
