/*
 * Saves the marked replacement pictures and the pending PNG changes as one patch, and collects PNG
 * changes until that save. SavePatch lets MakePatch produce the text, applies the result to the
 * shown fullflash as a trial, and consumes the replacements after the file is written. ChangePNG
 * writes no patch itself: it puts a block into the pending file, which PatchFor reads. Both kinds
 * of change carry old bytes of the same fullflash, so their ranges must not overlap, whichever was
 * added first. The Ask functions obtain a path and pass it to the functions that do the work.
 */
#include "app/patchcommands.h"

// std
#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/entrystates.h"
#include "foundations/dialoganswer.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/patchapplier.h"
#include "patching/patchmaker.h"
#include "patching/patchreport.h"
#include "patching/pngpatch.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

std::vector<std::string> InstalledPatchNames(const Program& program)
{
    std::vector<std::string> names;
    if (program.installed)
        for (const std::string& path : program.installed->paths)
            names.push_back(PathText(TextPath(path).filename()));
    return names;
}

std::string PictureName(int number)
{
    return "Picture " + RowNumberText(number);
}

// Built on flash.file, the fullflash as it is shown, so patches are planned on the state the
// installed ones leave. A fullflash must be open.
FlashTable TableOf(const Program& program)
{
    return { program.flash.file->view(), program.flash.layout(), program.rows };
}

// A view of the same bytes, not a copy: it is valid as long as their owner lives.
std::string_view TextOf(std::span<const std::uint8_t> bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// The marked entries in list order, each replacement file read once.
std::vector<EntryReplacement> MarkedReplacements(const Program& program)
{
    std::vector<EntryReplacement> marked;
    for (const PictureRow& row : program.rows)
        if (program.replacements.marked(row.position))
            marked.push_back({ row.position, program.replacements.picture(row.position) });
    return marked;
}

// A change of the patch being collected and the bytes it writes.
struct PendingChange {
    std::string name;
    // The end lies one past the last byte written.
    ByteRange range;
};

// The marked pictures that stay in place.
std::vector<PendingChange> PicturesInPlace(const Program& program)
{
    std::vector<PendingChange> changes;
    const FlashTable table = TableOf(program);
    for (const EntryReplacement& replacement : MarkedReplacements(program)) {
        // A replacement without a file, or one with no range in place, gives nothing to collide
        // with and is left out.
        const auto range = replacement.gpf2File
            ? ReplacementInPlaceRange(table, replacement.number, *replacement.gpf2File)
            : std::nullopt;
        if (range)
            changes.push_back({ PictureName(replacement.number), *range });
    }
    return changes;
}

// The pending PNG blocks, except the one that rewrites the PNG at skippedOffset.
std::vector<PendingChange> PendingPngChanges(const Program& program, std::optional<std::int64_t> skippedOffset)
{
    std::vector<PendingChange> changes;
    // An empty skippedOffset is unequal to any offset, even 0, so then no block is skipped.
    for (const PendingPngBlock& block : PendingPngBlocks(program.replacements.pendingPng()))
        if (block.range.begin != skippedOffset)
            changes.push_back({ program.text("str_PngPic") + " " + block.name, block.range });
    return changes;
}

// Every line's old bytes are the fullflash's: a second change of the same
// bytes could not apply after the first. False after the message naming the
// earlier change.
bool ClearOfEarlierChanges(Program& program, const ByteRange& range, const std::vector<PendingChange>& earlier)
{
    for (const PendingChange& change : earlier) {
        if (!change.range.overlaps(range.begin, range.end))
            continue;
        // The message names the shared bytes with both ends included. For a range 0x100 to 0x180
        // and an earlier one 0x140 to 0x200, first is 0x140 and last is 0x180 - 1 = 0x17F.
        const std::int64_t first = std::max(range.begin, change.range.begin);
        const std::int64_t last = std::min(range.end, change.range.end) - 1;
        program.showMessage(program.text("str_Overlap") + "!" + CR + change.name + ": "
            + HexText(static_cast<std::uint64_t>(first), 8) + "-" + HexText(static_cast<std::uint64_t>(last), 8));
        return false;
    }
    return true;
}

// nullopt after the message that says why the patch cannot be made.
std::optional<PatchDocument> PatchFor(
    Program& program, const std::vector<EntryReplacement>& marked, const std::function<void(std::string_view)>& write)
{
    const Bytes pendingPng = program.replacements.pendingPng();
    PatchInputs inputs { TableOf(program), marked, pendingPng, program.flash.freeSpacePosition,
        program.controls.caption(ControlId::MainWindow), program.flash.identity, InstalledPatchNames(program) };
    // The text leaves through write; the document returned holds what ConsumeReplacements needs
    // later, the entries placed and the new free space position.
    MadePatch made = MakePatch(inputs, write);
    if (auto* document = std::get_if<PatchDocument>(&made))
        return std::move(*document);
    if (const auto* refused = std::get_if<SizeNotDescribable>(&made))
        program.showMessage(program.text("str_CntCmp") + "!" + CR + PictureName(refused->number));
    else if (std::holds_alternative<NoFreeSpace>(made))
        program.showMessage(program.text("str_NoFree") + "!");
    else if (const auto* undecodable = std::get_if<UndecodableReplacement>(&made))
        program.showUnreadablePicture(
            PathText(program.replacements.pictureFile(undecodable->number).value_or(std::filesystem::path())));
    return std::nullopt;
}

// What a written patch has consumed: the replacements it holds and the
// pending PNG blocks.
void ConsumeReplacements(Program& program, const PatchDocument& patch)
{
    // The next patch looks for free space from where this one ended.
    program.flash.freeSpacePosition = patch.freeSpacePosition;
    // Entries the patch did not place are not discarded here.
    for (const int number : patch.placedEntries)
        program.replacements.discard(number);
    program.replacements.forgetPendingChanges();
    // An undo past the patch would bring back replacements it holds.
    program.history.clear();
    program.notify(Change::List);
    program.notify(Change::Controls);
}

// What a checked PNG brings to its block: the place read from its file name, the end of the PNG
// now there, and the new bytes.
struct PngChange {
    PngName png;
    std::int64_t oldEnd = 0;
    ByteSource newPng;
};

// nullopt after the message that says why the PNG cannot be changed.
std::optional<PngChange> CheckPngChange(Program& program, const std::string& path)
{
    // The place to change comes from the file's name, not its contents, so a renamed file may
    // point elsewhere or be refused.
    const auto png = ParsePngName(PathText(TextPath(path).filename()));
    if (!png) {
        program.showMessage(program.text("str_NotPng") + "!");
        return std::nullopt;
    }
    const ByteSource& flash = *program.flash.file;
    // The end is searched for only if a PNG starts at the offset, as a name can give any place in
    // the fullflash.
    const auto oldEnd = PngStartsAt(flash, png->offset) ? FindPngEnd(flash, png->offset) : std::nullopt;
    if (!oldEnd) {
        program.showMessage(
            program.text("str_NotPng") + "!" + CR + HexText(static_cast<std::uint64_t>(png->offset), 8));
        return std::nullopt;
    }
    auto newPng = ByteSource::openFile(TextPath(path));
    if (!newPng) {
        program.showMissingFile(path);
        return std::nullopt;
    }
    // Comes last because it needs both the old PNG's end and the new file's size.
    if (!PngFits(flash, png->offset, *oldEnd, newPng->size())) {
        program.showMessage(program.text("str_TooLrg") + "!");
        return std::nullopt;
    }
    return PngChange { *png, *oldEnd, std::move(*newPng) };
}
} // namespace

std::filesystem::path PatchPath(std::string answer)
{
    // The extension is appended and replaces nothing: "icons" becomes "icons.vkp" and "icons.v2"
    // becomes "icons.v2.vkp".
    if (!HasExtension(answer, ".vkp"))
        answer += ".vkp";
    return TextPath(answer);
}

std::optional<std::filesystem::path> AskPatchPath(Program& program)
{
    FileDialogRequest request;
    request.title = program.saveDialogTitle();
    request.filters = { program.fileFilter("str_FltVkp", "*.vkp") };
    request.defaultName = "GP_";
    request.defaultExtension = "vkp";
    const std::string answer = TrimDialogAnswer(program.prompter.saveFile(request));
    if (answer.empty())
        return std::nullopt;
    return PatchPath(answer);
}

// A written patch that fails its check would reach a phone as we made it:
// the fault is ours, so it never replaces the target and the message names
// the check.
bool WrittenPatchChecksOut(Program& program, const std::filesystem::path& path, const RandomAccessBytes& written)
{
    // The trial runs on the same bytes the patch was planned on, so a difference in old bytes
    // comes from the patch text.
    const AppliedPatch applied = ApplyPatchBytes(program.flash.file->view(), written, PatchDirection::Apply);
    if (applied.ok())
        return true;
    // Taking the first problem relies on a failed check listing at least one.
    program.showMessage(
        program.text("str_PtchChk") + "!" + CR + PathText(path) + CR + ProblemLine(applied.problems.front()));
    return false;
}

CommandResult AskSavePatch(Program& program)
{
    // Tested before the dialog, so that nobody picks a file name in vain; SavePatch tests again
    // because it can be called without this function.
    if (!EntryAvailable(program, &EntryStates::savePatch))
        return CommandResult::stopped();
    const std::optional<std::filesystem::path> path = AskPatchPath(program);
    if (!path)
        return CommandResult::cancelled();
    return SavePatch(program, { *path, program.overwriteQuestion() });
}

CommandResult SavePatch(Program& program, const SavePatchRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::savePatch))
        return CommandResult::stopped();
    if (!Program::mayWrite(request.path, request.mayOverwrite))
        return CommandResult::cancelled();
    // Filled by makePatch while writeMadeFile runs. Using it afterwards relies on writeMadeFile
    // succeeding only if makePatch returned true.
    std::optional<PatchDocument> patch;
    const auto makePatch = [&program, &patch](const std::function<void(std::string_view)>& write) {
        patch = PatchFor(program, MarkedReplacements(program), write);
        return patch.has_value();
    };
    const auto checkPatch = [&program, &request](const RandomAccessBytes& written) {
        return WrittenPatchChecksOut(program, request.path, written);
    };
    // Nothing is consumed before this succeeds, so after a failed save the marked pictures and
    // pending PNGs are still there for another try.
    if (!program.writeMadeFile(request.path, makePatch, checkPatch))
        return CommandResult::stopped();
    ConsumeReplacements(program, *patch);
    program.showSuccess();
    CommandResult result;
    result.written.push_back(request.path);
    return result;
}

// The counterpart of the test in ChangePNG, for a picture marked after PNG changes were collected.
// A picture with no range in place passes, and the empty offset holds it against all pending
// blocks.
bool ReplacementClearsPendingPngs(Program& program, int row, const Bytes& gpf2File)
{
    const auto range = ReplacementInPlaceRange(TableOf(program), row, gpf2File);
    return !range || ClearOfEarlierChanges(program, *range, PendingPngChanges(program, {}));
}

CommandResult AskChangePNG(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::changePng))
        return CommandResult::stopped();
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltPng", "*.png") };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    return ChangePNG(program, { answer.path });
}

CommandResult ChangePNG(Program& program, const ChangePngRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::changePng))
        return CommandResult::stopped();
    // Comes before CheckPngChange, so a missing file is reported as missing even if its name would
    // be refused.
    if (FileMissing(TextPath(request.png))) {
        program.showMissingFile(request.png);
        return CommandResult::stopped();
    }
    const auto change = CheckPngChange(program, request.png);
    if (!change)
        return CommandResult::stopped();
    // The new PNG is held against the pictures in place and the pending PNGs, except a block at
    // its own offset: that one is about to be replaced and is no collision.
    std::vector<PendingChange> others = PicturesInPlace(program);
    for (PendingChange& png : PendingPngChanges(program, change->png.offset))
        others.push_back(std::move(png));
    if (!ClearOfEarlierChanges(
            program, PngBlockRange(change->png.offset, change->oldEnd, change->newPng.size()), others))
        return CommandResult::stopped();
    const auto pending = program.replacements.pngPatchFile();
    if (!pending) {
        program.showNoTemporaryFolder(ReplacementStore::kPngPatchName);
        return CommandResult::stopped();
    }
    // A second change at an offset replaces the first. With blocks at 0x1000 and 0x2000 pending, a
    // new PNG for 0x1000 leaves the block at 0x2000 followed by the new one.
    const Bytes earlier = WithoutPngBlocksAt(program.replacements.pendingPng(), change->png.offset);
    // The old bytes are taken from the fullflash, not from the block dropped above, so the new
    // block applies without it.
    const std::string block = PngBlock(*program.flash.file, change->png, change->oldEnd, TextOf(change->newPng.view()));
    if (!program.writeFile(*pending, earlier + block))
        return CommandResult::stopped();
    // Set after the write has succeeded, so a failed write does not announce a pending change.
    program.replacements.setPngPending();
    program.notify(Change::Controls);
    return CommandResult::completed();
}

} // namespace pictavo
