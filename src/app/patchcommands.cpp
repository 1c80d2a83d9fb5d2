#include "app/patchcommands.h"

// std
#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/patchreport.h"
#include "patching/patchtext.h"
#include "patching/picturepatch.h"
#include "patching/pitfiles.h"
#include "patching/pngpatch.h"
#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';
const std::string kNoFreeSpace = "Can't find free memory in fullflash!";
const std::string kNotPng = "This is not PNG!";
const std::string kTooLarge = "Too large size!";
constexpr int kFolderDialogFlags = 65;

std::string PictureName(int number)
{
    return "Picture " + RowNumberText(number);
}

void RefuseSize(Program& program, int number)
{
    program.showMessage(program.text("str_CntCmp") + "!" + CR + PictureName(number));
}

// How many bytes a picture's data from offset on take, found by decoding
// them; nullopt when they do not decode.
std::optional<std::int64_t> DecodedDataSize(
    const ByteSource& file, std::int64_t offset, int number, int width, int height, const TypeInfo& type)
{
    PictureBuffer scratch;
    ByteCursor data(file, offset);
    const DecodeStatus status
        = DecodePicture(scratch, static_cast<std::int16_t>(number), width, height, type.compressed, type.depth, data);
    if (status != DecodeStatus::Decoded)
        return std::nullopt;
    return scratch.dataSize;
}

// How many bytes the row's picture takes in the fullflash; 0 when it does
// not decode.
std::int64_t StoredDataSize(const Program& program, const PictureRow& row)
{
    return DecodedDataSize(
        *program.flash.file, row.dataOffset, row.position, row.width, row.height, TypeInfoFromCode(row.typeCode))
        .value_or(0);
}

// Where the old picture area ends: with the last picture's data.
std::int64_t OldAreaEnd(const Program& program)
{
    return program.rows.back().dataOffset + StoredDataSize(program, program.rows.back());
}

std::vector<std::int64_t> DataOffsets(const Program& program)
{
    std::vector<std::int64_t> offsets;
    offsets.reserve(program.rows.size());
    for (const PictureRow& row : program.rows)
        offsets.push_back(row.dataOffset);
    return offsets;
}

// The old picture's room; the last entry's ends with its own data.
std::int64_t Slot(const Program& program, const std::vector<std::int64_t>& offsets, std::size_t row)
{
    const bool last = row + 1 == offsets.size();
    return PictureSlot(offsets, row, last ? StoredDataSize(program, program.rows[row]) : 0, program.flash.file->size());
}

// The replacement GPF2 file of the row as the patch needs it; nullopt when
// the file does not decode.
std::optional<ReplacementPicture> ReplacementRecord(
    const Program& program, std::size_t row, const std::vector<std::int64_t>& offsets, const ByteSource& file)
{
    ByteCursor cursor(file);
    const auto header = ReadGpfHeader(cursor);
    if (!header)
        return std::nullopt;
    const auto dataSize = DecodedDataSize(
        file, kGpfHeaderSize, header->number, header->width, header->height, TypeInfoFromCode(header->typeCode));
    if (!dataSize)
        return std::nullopt;
    ReplacementPicture picture;
    picture.number = static_cast<int>(row);
    picture.entryOffset = program.rows[row].entryOffset;
    picture.dataOffset = program.rows[row].dataOffset;
    picture.slot = Slot(program, offsets, row);
    picture.header = *header;
    picture.dataSize = *dataSize;
    picture.data = file.read(kGpfHeaderSize, file.size() - kGpfHeaderSize);
    return picture;
}

std::optional<ByteSource> OpenReplacementFile(const Program& program, int row)
{
    const auto path = ReplacementFile(program, row);
    return path && !FileMissing(*path) ? ByteSource::openFile(*path) : std::nullopt;
}

Bytes PendingPngPatch(const Program& program)
{
    const auto path = program.temporaryFile(kPngPatchName);
    if (!program.flash.pngPatchPending || !path)
        return {};
    const auto file = ByteSource::openFile(*path);
    return file ? file->read(0, file->size()) : Bytes {};
}

struct MarkedEntry {
    int number = 0;
    std::optional<ReplacementPicture> picture; // none when its replacement file is missing
};

// Shows each replacement file as it goes; nullopt when one of them would not
// decode.
std::optional<std::vector<MarkedEntry>> CollectReplacements(Program& program)
{
    std::vector<MarkedEntry> marked;
    const std::vector<std::int64_t> offsets = DataOffsets(program);
    for (std::size_t row = 0; row < program.rows.size(); ++row) {
        if (!program.rows[row].bold)
            continue;
        MarkedEntry entry { static_cast<int>(row), std::nullopt };
        if (const auto file = OpenReplacementFile(program, entry.number)) {
            if (LoadGPFfile(program, PathText(*ReplacementFile(program, entry.number))) != ShowOutcome::Shown)
                return std::nullopt;
            entry.picture = ReplacementRecord(program, row, offsets, *file);
            if (!entry.picture)
                return std::nullopt;
        }
        marked.push_back(std::move(entry));
    }
    return marked;
}

// A change of the patch being collected and the bytes it writes.
struct PendingChange {
    std::string name;
    ByteRange range;
};

// The marked pictures that stay in place.
std::vector<PendingChange> PicturesInPlace(const Program& program)
{
    std::vector<PendingChange> changes;
    const std::vector<std::int64_t> offsets = DataOffsets(program);
    for (std::size_t row = 0; row < program.rows.size(); ++row) {
        if (!program.rows[row].bold)
            continue;
        const auto file = OpenReplacementFile(program, static_cast<int>(row));
        const auto picture = file ? ReplacementRecord(program, row, offsets, *file) : std::nullopt;
        if (picture)
            changes.push_back({ PictureName(picture->number), InPlaceRange(*program.flash.file, *picture) });
    }
    return changes;
}

// The pending PNG blocks, except the one that rewrites the PNG at skippedOffset.
std::vector<PendingChange> PendingPngChanges(const Program& program, std::optional<std::int64_t> skippedOffset)
{
    std::vector<PendingChange> changes;
    for (const PendingPngBlock& block : PendingPngBlocks(PendingPngPatch(program)))
        if (block.range.begin != skippedOffset)
            changes.push_back({ "PNG Picture " + block.name, block.range });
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
        const std::int64_t first = std::max(range.begin, change.range.begin);
        const std::int64_t last = std::min(range.end, change.range.end) - 1;
        program.showMessage(program.text("str_Overlap") + "!" + CR + change.name + ": "
            + HexText(static_cast<std::uint64_t>(first), 8) + "-" + HexText(static_cast<std::uint64_t>(last), 8));
        return false;
    }
    return true;
}

std::vector<ReplacementPicture> PicturesOf(const std::vector<MarkedEntry>& marked)
{
    std::vector<ReplacementPicture> pictures;
    for (const MarkedEntry& entry : marked)
        if (entry.picture)
            pictures.push_back(*entry.picture);
    return pictures;
}

// nullopt after the message that says why the patch cannot be made.
std::optional<PatchPlan> Plan(
    Program& program, const std::vector<ReplacementPicture>& pictures, const Bytes& pendingPng)
{
    const std::vector<ByteRange> pngRanges = PatchLineRanges(pendingPng);
    const PlanResult result
        = PlanPatch(*program.flash.file, program.flash.layout(), pictures, program.flash.freeSpacePosition, pngRanges);
    if (const auto* refused = std::get_if<SizeNotDescribable>(&result)) {
        RefuseSize(program, refused->number);
        return std::nullopt;
    }
    if (std::holds_alternative<NoFreeSpace>(result)) {
        program.showMessage(kNoFreeSpace);
        return std::nullopt;
    }
    return std::get<PatchPlan>(result);
}

std::string PatchText(
    const Program& program, const std::vector<MarkedEntry>& marked, const PatchPlan& plan, const Bytes& pendingPng)
{
    const ByteSource& flash = *program.flash.file;
    std::string text = PatchHeader(program.controls.caption("Form1"), program.flash.identity);
    std::size_t placed = 0;
    for (const MarkedEntry& entry : marked) {
        if (entry.picture)
            text += PictureBlock(flash, program.flash.layout(), *entry.picture, plan.placements[placed++]);
        else
            text += PictureBlockTitle(entry.number);
    }
    return text + pendingPng;
}

// What a written patch has consumed: the replacements it holds and the
// pending PNG blocks.
void ConsumeReplacements(Program& program, const std::vector<MarkedEntry>& marked, const PatchPlan& plan)
{
    program.flash.freeSpacePosition = plan.freeSpacePosition;
    for (const MarkedEntry& entry : marked) {
        if (!entry.picture)
            continue;
        program.rows[static_cast<std::size_t>(entry.number)].bold = false;
        if (const auto path = ReplacementFile(program, entry.number))
            RemoveFile(*path);
    }
    SetSavePatchEnabled(program, false);
    program.flash.pngPatchPending = false;
    if (const auto path = program.temporaryFile(kPngPatchName))
        RemoveFile(*path);
    program.notify(Change::List);
}

std::string_view TextOf(const ByteSource& file)
{
    return { reinterpret_cast<const char*>(file.view().data()), file.view().size() };
}

// A written patch that fails its check would reach a phone as we made it:
// the fault is ours, so it never replaces the target and the message names
// the check.
bool WrittenPatchChecksOut(Program& program, const std::filesystem::path& path, const ByteSource& written)
{
    const AppliedPatch applied = ApplyPatchText(program.flash.file->view(), TextOf(written), PatchDirection::Apply);
    if (applied.ok())
        return true;
    program.showMessage(
        program.text("str_PtchChk") + "!" + CR + PathText(path) + CR + ProblemLine(applied.problems.front()));
    return false;
}

std::string PatchName(std::string answer)
{
    if (!HasExtension(answer, ".vkp"))
        answer += ".vkp";
    return answer;
}

struct PngChange {
    PngName png;
    std::int64_t oldEnd = 0;
    ByteSource newPng;
};

// nullopt after the message that says why the PNG cannot be changed.
std::optional<PngChange> CheckPngChange(Program& program, const std::string& path)
{
    const auto png = ParsePngName(PathText(TextPath(path).filename()));
    if (!png) {
        program.showMessage(kNotPng);
        return std::nullopt;
    }
    const ByteSource& flash = *program.flash.file;
    const auto oldEnd = PngStartsAt(flash, png->offset) ? FindPngEnd(flash, png->offset) : std::nullopt;
    if (!oldEnd) {
        program.showMessage(kNotPng + CR + HexText(static_cast<std::uint64_t>(png->offset), 8));
        return std::nullopt;
    }
    auto newPng = ByteSource::openFile(TextPath(path));
    if (!newPng) {
        program.showMissingFile(path);
        return std::nullopt;
    }
    if (!PngFits(flash, png->offset, *oldEnd, newPng->size())) {
        program.showMessage(kTooLarge);
        return std::nullopt;
    }
    return PngChange { *png, *oldEnd, std::move(*newPng) };
}

std::string OpenFolderTitle(const Program& program)
{
    return program.text("str_PlSel") + " " + program.text("str_cFold") + " " + program.text("str_4open");
}

bool HasList(const Program& program)
{
    return program.flash.isOpen() && !program.rows.empty();
}

// The source of picture n for a rebuilt table; nullopt: the empty picture.
std::optional<std::filesystem::path> RebuildSourceFile(const Program& program, const std::string& folder, int number)
{
    if (program.rows[static_cast<std::size_t>(number)].bold) {
        auto replacement = ReplacementFile(program, number);
        if (replacement && !FileMissing(*replacement))
            return replacement;
        return std::nullopt;
    }
    const std::string base = folder + NumberedFileName(number, program.settings.numberedNames());
    for (const char* extension : { ".gpf2", ".gpf" })
        if (!FileMissing(TextPath(base + extension)))
            return TextPath(base + extension);
    return std::nullopt;
}

struct OpenedSource {
    GpfHeader header;
    ByteSource file;
    std::int64_t dataSize = 0; // the whole file from its picture data on, when those do not decode
};

// nullopt after the message naming the source that cannot be used.
std::optional<std::vector<OpenedSource>> OpenRebuildSources(Program& program, const std::string& folder)
{
    std::vector<OpenedSource> sources;
    const EntryLayout layout = program.flash.layout();
    for (int number = 0; number < static_cast<int>(program.rows.size()); ++number) {
        const auto path = RebuildSourceFile(program, folder, number);
        auto file = path ? ByteSource::openFile(*path) : std::nullopt;
        if (!file)
            file = ByteSource::fromBytes(EmptyPictureFile());
        ByteCursor cursor(*file);
        const auto header = ReadGpfHeader(cursor);
        if (!header || file->size() < kGpfHeaderSize) {
            program.showMessage(program.text("str_UNKfile") + CR + (path ? PathText(*path) : std::string()));
            return std::nullopt;
        }
        if (!SizeFitsEntry(layout, *header)) {
            RefuseSize(program, number);
            return std::nullopt;
        }
        const std::int64_t rest = file->size() - kGpfHeaderSize;
        const std::int64_t dataSize = DecodedDataSize(
            *file, kGpfHeaderSize, number, header->width, header->height, TypeInfoFromCode(header->typeCode))
                                          .value_or(rest);
        sources.push_back({ *header, std::move(*file), std::min(dataSize, rest) });
    }
    return sources;
}
} // namespace

CommandResult SavePatch(Program& program)
{
    if (!program.flash.isOpen())
        return CommandResult::stopped();
    FileDialogRequest request;
    request.title = program.saveDialogTitle();
    request.filters = { { "ViKlay Patch File (*.vkp)", "*.vkp" } };
    request.defaultName = "GP_";
    request.defaultExtension = "vkp";
    const std::string answer = TrimDialogAnswer(program.prompter.saveFile(request));
    if (answer.empty())
        return CommandResult::cancelled();
    const std::filesystem::path path = TextPath(PatchName(answer));
    if (!program.confirmOverwrite(path))
        return CommandResult::cancelled();
    const auto marked = CollectReplacements(program);
    if (!marked)
        return CommandResult::stopped();
    const Bytes pendingPng = PendingPngPatch(program);
    const auto plan = Plan(program, PicturesOf(*marked), pendingPng);
    if (!plan
        || !program.writeCheckedFile(path, PatchText(program, *marked, *plan, pendingPng),
            [&program, &path](const ByteSource& written) { return WrittenPatchChecksOut(program, path, written); }))
        return CommandResult::stopped();
    ConsumeReplacements(program, *marked, *plan);
    program.showSuccess();
    CommandResult result;
    result.written.push_back(path);
    return result;
}

bool ReplacementClearsPendingPngs(Program& program, int row, const Bytes& gpf2File)
{
    const auto picture = ReplacementRecord(
        program, static_cast<std::size_t>(row), DataOffsets(program), ByteSource::fromBytes(gpf2File));
    return !picture
        || ClearOfEarlierChanges(program, InPlaceRange(*program.flash.file, *picture), PendingPngChanges(program, {}));
}

CommandResult ChangePNG(Program& program)
{
    if (!program.flash.isOpen())
        return CommandResult::stopped();
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { { "Portable Network Graphic files (*.png)", "*.png" } };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    const auto change = CheckPngChange(program, answer.path);
    if (!change)
        return CommandResult::stopped();
    std::vector<PendingChange> others = PicturesInPlace(program);
    for (PendingChange& png : PendingPngChanges(program, change->png.offset))
        others.push_back(std::move(png));
    if (!ClearOfEarlierChanges(
            program, PngBlockRange(change->png.offset, change->oldEnd, change->newPng.size()), others))
        return CommandResult::stopped();
    const auto pending = program.temporaryFile(kPngPatchName);
    if (!pending) {
        program.showNoTemporaryFolder(kPngPatchName);
        return CommandResult::stopped();
    }
    const auto newPng = change->newPng.view();
    const Bytes earlier = WithoutPngBlocksAt(PendingPngPatch(program), change->png.offset);
    const std::string block = PngBlock(*program.flash.file, change->png, change->oldEnd,
        std::string_view(reinterpret_cast<const char*>(newPng.data()), newPng.size()));
    if (!program.writeFile(*pending, earlier + block))
        return CommandResult::stopped();
    SetSavePatchEnabled(program, true);
    program.flash.pngPatchPending = true;
    return CommandResult::completed();
}

CommandResult BuckUpPIT(Program& program)
{
    if (!HasList(program))
        return CommandResult::stopped();
    const std::string answer = BrowseForFolder(program.prompter, program.folderDialogTitle(), kFolderDialogFlags);
    if (answer.empty())
        return CommandResult::cancelled();
    const std::filesystem::path folder = TextPath(answer);
    const ByteSource& flash = *program.flash.file;
    const std::int64_t tableOffset = program.rows.front().entryOffset;
    const std::int64_t tableLength = std::ssize(program.rows) * EntrySize(program.flash.layout());
    const std::filesystem::path tableFile = folder / OffsetFileName(tableOffset);
    if (!program.confirmOverwrite(tableFile))
        return CommandResult::cancelled();
    if (!program.writeFile(tableFile, FullflashStretch(flash, tableOffset, tableOffset + tableLength)))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(tableFile);
    const std::int64_t areaOffset = program.rows.front().dataOffset;
    const std::filesystem::path areaFile = folder / OffsetFileName(areaOffset);
    if (!program.confirmOverwrite(areaFile))
        return std::move(result).endedAs(Outcome::Cancelled);
    program.selectedRow = static_cast<int>(program.rows.size()) - 1;
    program.notify(Change::Selection);
    // The display follows the selection; the area's end does not depend on it.
    static_cast<void>(ShowSelectedPicture(program));
    if (!program.writeFile(areaFile, FullflashStretch(flash, areaOffset, OldAreaEnd(program))))
        return std::move(result).endedAs(Outcome::Stopped);
    result.written.push_back(areaFile);
    program.showSuccess();
    return result;
}

CommandResult RebuildPIT(Program& program)
{
    if (!HasList(program))
        return CommandResult::stopped();
    const std::string sourceAnswer = BrowseForFolder(program.prompter, OpenFolderTitle(program), kFolderDialogFlags);
    if (sourceAnswer.empty())
        return CommandResult::cancelled();
    if (!program.folderAvailable(sourceAnswer))
        return CommandResult::stopped();
    const std::string destinationAnswer
        = BrowseForFolder(program.prompter, program.folderDialogTitle(), kFolderDialogFlags);
    if (destinationAnswer.empty())
        return CommandResult::cancelled();
    const std::filesystem::path destination = TextPath(destinationAnswer);
    const std::int64_t firstOffset = program.rows.front().dataOffset;
    const std::filesystem::path tableFile = destination / OffsetFileName(program.rows.front().entryOffset);
    const std::filesystem::path areaFile = destination / OffsetFileName(firstOffset);
    if (!program.confirmOverwrite(tableFile) || !program.confirmOverwrite(areaFile))
        return CommandResult::cancelled();
    const auto opened = OpenRebuildSources(program, WithTrailingSeparator(sourceAnswer));
    if (!opened)
        return CommandResult::stopped();
    std::vector<RebuildSource> sources;
    for (const OpenedSource& source : *opened)
        sources.push_back({ source.header, source.file.view().subspan(kGpfHeaderSize), source.dataSize });
    const int count = static_cast<int>(sources.size());
    const RebuiltPit rebuilt = RebuildPit(program.flash.layout(), sources, firstOffset, OldAreaEnd(program),
        [&program, count](int done) { program.setProgress(done * 100 / count); });
    if (!program.writeFile(tableFile, rebuilt.table))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(tableFile);
    if (!program.writeFile(areaFile, rebuilt.area))
        return std::move(result).endedAs(Outcome::Stopped);
    result.written.push_back(areaFile);
    if (rebuilt.tooLarge) {
        program.showMessage(program.text("str_RpitLarge"));
        return std::move(result).endedAs(Outcome::Stopped);
    }
    program.showSuccess();
    return result;
}

} // namespace pictavo
