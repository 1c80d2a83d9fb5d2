/*
 * Builds the text of a patch from replacement pictures and ready-made PNG blocks. Each replacement
 * file is decoded and paired with its table row, the pictures are then planned together against
 * the flash bytes, and only after that does text go out: the header, a block or bare title for
 * each replacement, and the PNG blocks. Both forms of MakePatch share this path; one collects the
 * pieces in a string. Refusals return before the first piece is written, so a refused patch leaves
 * the output untouched.
 */
#include "patching/patchmaker.h"

// std
#include <algorithm>

#include "patching/patchtext.h"
#include "picture/gpffile.h"

namespace pictavo {

namespace {
// Replacements without a file are passed over, so the result can be shorter than the list and its
// indexes differ from it. The first file that does not decode sets undecodable and ends the work.
// The caller must test undecodable, because an empty result also arises when no replacement has a
// file.
std::vector<ReplacementPicture> PicturesOf(const FlashTable& table, std::span<const EntryReplacement> replacements,
    std::optional<UndecodableReplacement>& undecodable)
{
    std::vector<ReplacementPicture> pictures;
    for (const EntryReplacement& replacement : replacements) {
        if (!replacement.gpf2File)
            continue;
        auto picture = ReplacementOf(table, replacement.number, *replacement.gpf2File);
        if (!picture) {
            undecodable = UndecodableReplacement { replacement.number };
            return {};
        }
        pictures.push_back(std::move(*picture));
    }
    return pictures;
}

// A block at a time: a picture patch runs to a hundred megabytes and more,
// which a concatenation would hold twice.
void WritePatchBody(const ByteSource& flash, const PatchInputs& inputs, std::span<const ReplacementPicture> pictures,
    const PatchPlan& plan, std::vector<int>& placedEntries, const std::function<void(std::string_view)>& write)
{
    // Counts only the replacements that have a file, as pictures and placements are indexed that
    // way. For entries 7, 9 and 12 with the file of 9 gone, 7 takes index 0, 9 gets its title
    // alone and 12 takes index 1.
    std::size_t placed = 0;
    for (const EntryReplacement& replacement : inputs.replacements) {
        if (!replacement.gpf2File) {
            write(PictureBlockTitle(replacement.number));
            continue;
        }
        write(PictureBlock(flash, inputs.table.layout, pictures[placed], plan.placements[placed]));
        placedEntries.push_back(replacement.number);
        ++placed;
    }
}
} // namespace

std::optional<ReplacementPicture> ReplacementOf(const FlashTable& table, int number, std::string_view gpf2File)
{
    const ByteSource file
        = ByteSource::borrowing({ reinterpret_cast<const std::uint8_t*>(gpf2File.data()), gpf2File.size() });
    ByteCursor cursor(file);
    const auto header = ReadGpfHeader(cursor);
    if (!header)
        return std::nullopt;
    const auto dataSize = DecodedDataSize(
        file, kGpfHeaderSize, header->number, header->width, header->height, TypeInfoFromCode(header->typeCode));
    if (!dataSize)
        return std::nullopt;
    // The row is the caller's list position, not the number in the file's own header, which may
    // differ. It must be a valid index into table.rows.
    const std::size_t row = static_cast<std::size_t>(number);
    ReplacementPicture picture;
    picture.number = number;
    picture.entryOffset = table.rows[row].entryOffset;
    picture.dataOffset = table.rows[row].dataOffset;
    picture.slot = DataSlot(table, row);
    picture.header = *header;
    picture.dataSize = *dataSize;
    picture.data = file.read(kGpfHeaderSize, file.size() - kGpfHeaderSize);
    return picture;
}

std::optional<ByteRange> ReplacementInPlaceRange(const FlashTable& table, int number, std::string_view gpf2File)
{
    const auto picture = ReplacementOf(table, number, gpf2File);
    if (!picture)
        return std::nullopt;
    return InPlaceRange(ByteSource::borrowing(table.flash), *picture);
}

MadePatch MakePatch(const PatchInputs& inputs)
{
    std::string text;
    MadePatch made = MakePatch(inputs, [&text](std::string_view piece) { text += piece; });
    if (auto* document = std::get_if<PatchDocument>(&made))
        document->text = std::move(text);
    return made;
}

MadePatch MakePatch(const PatchInputs& inputs, const std::function<void(std::string_view)>& write)
{
    std::optional<UndecodableReplacement> undecodable;
    const std::vector<ReplacementPicture> pictures = PicturesOf(inputs.table, inputs.replacements, undecodable);
    if (undecodable)
        return *undecodable;
    const ByteSource flash = ByteSource::borrowing(inputs.table.flash);
    // The pending PNG lines go into this same patch, and no byte may be changed by two lines of
    // one patch, so the planner is given the ranges they take.
    const std::vector<ByteRange> pngRanges = PatchLineRanges(inputs.pngBlocks);
    const PlanResult planned = PlanPatch(flash, inputs.table.layout, pictures, inputs.freeSpacePosition, pngRanges);
    if (const auto* noFreeSpace = std::get_if<NoFreeSpace>(&planned))
        return *noFreeSpace;
    if (const auto* sizeRefused = std::get_if<SizeNotDescribable>(&planned))
        return *sizeRefused;
    // The refusals are ruled out above. A new alternative in PlanResult needs its own test before
    // this, or std::get throws.
    const auto& plan = std::get<PatchPlan>(planned);
    PatchDocument document;
    document.freeSpacePosition = plan.freeSpacePosition;
    write(PatchHeader(inputs.caption, inputs.identity, inputs.installed));
    WritePatchBody(flash, inputs, pictures, plan, document.placedEntries, write);
    write(inputs.pngBlocks);
    return document;
}

} // namespace pictavo
