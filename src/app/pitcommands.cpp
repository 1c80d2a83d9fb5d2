/*
 * Writes the picture table and the picture area as two files named after their offsets: BuckUpPIT
 * copies both from the open fullflash, RebuildPIT builds them anew from one source per row. The
 * two Ask functions run the folder dialogs and hand the answers on as a request; the commands
 * check availability again, so they also work without a dialog. Table goes before area in both,
 * and each file is added to the result once written, so a command that ends in between still
 * reports the first.
 */
#include "app/pitcommands.h"

// std
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/entrystates.h"
#include "app/pictureview.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "patching/flashtable.h"
#include "patching/picturepatch.h"
#include "patching/pitfiles.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

// Dereferences the open file without a test, so it may be called only after the availability
// check.
FlashTable TableOf(const Program& program)
{
    return { program.flash.file->view(), program.flash.layout(), program.rows };
}

std::string OpenFolderTitle(const Program& program)
{
    return program.text("str_PlSel") + " " + program.text("str_cFold") + " " + program.text("str_4open");
}

// The source of picture n for a rebuilt table; nullopt: the empty picture.
std::optional<std::filesystem::path> RebuildSourceFile(const Program& program, const std::string& folder, int number)
{
    // A marked picture is taken from its replacement or not at all: when that file is gone, the
    // picture becomes the empty one, even if the folder holds a file for its number.
    if (program.replacements.marked(number)) {
        auto replacement = program.replacements.pictureFile(number);
        if (replacement && !FileMissing(*replacement))
            return replacement;
        return std::nullopt;
    }
    // Joined as plain text, so folder has to end in a separator, which RebuildPIT adds. When a
    // number has both files, ".gpf2" wins over ".gpf".
    const std::string base = folder + NumberedFileName(number, program.settings.numberedNames());
    for (const char* extension : { ".gpf2", ".gpf" })
        if (InputPresent(TextPath(base + extension)))
            return TextPath(base + extension);
    return std::nullopt;
}

// Keeps the file itself beside its header, because RebuildPIT passes on views into its bytes.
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
        // A row without a file gets the empty picture instead of being skipped, so the source at
        // index n stays picture n.
        auto file = path ? ByteSource::openFile(*path) : std::optional(ByteSource::fromBytes(EmptyPictureFile()));
        if (!file) {
            program.showMissingFile(PathText(*path));
            return std::nullopt;
        }
        if (GpfFileCutShort(*file)) {
            program.showCutShortFile(PathText(*path));
            return std::nullopt;
        }
        ByteCursor cursor(*file);
        const auto header = ReadGpfHeader(cursor);
        // The size test keeps rest from going negative below, and the subspan RebuildPIT takes
        // behind the header inside the file.
        if (!header || file->size() < kGpfHeaderSize) {
            program.showMessage(program.text("str_UNKfile") + CR + (path ? PathText(*path) : std::string()));
            return std::nullopt;
        }
        if (!SizeFitsEntry(layout, *header)) {
            program.showMessage(program.text("str_CntCmp") + "!" + CR + "Picture " + RowNumberText(number));
            return std::nullopt;
        }
        const std::int64_t rest = file->size() - kGpfHeaderSize;
        // Bytes after the picture data are left out where decoding tells the length. With 500
        // bytes behind the header, a decoded length of 480 counts as 480, one of 520 is held to
        // 500, and data that do not decode count as all 500.
        const std::int64_t dataSize = DecodedDataSize(
            *file, kGpfHeaderSize, number, header->width, header->height, TypeInfoFromCode(header->typeCode))
                                          .value_or(rest);
        sources.push_back({ *header, std::move(*file), std::min(dataSize, rest) });
    }
    return sources;
}
} // namespace

CommandResult AskBuckUpPIT(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::tableFiles))
        return CommandResult::stopped();
    const std::string answer
        = BrowseForFolder(program.prompter, program.folderDialogTitle(), FolderDialogStyle::WithNewFolderButton);
    if (answer.empty())
        return CommandResult::cancelled();
    return BuckUpPIT(program, { TextPath(answer), program.overwriteQuestion() });
}

CommandResult BuckUpPIT(Program& program, const BackUpPitRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::tableFiles))
        return CommandResult::stopped();
    // From here on an open fullflash and at least one row are taken for granted: the file is
    // dereferenced and rows.front() read without another test.
    const ByteSource& flash = *program.flash.file;
    const std::int64_t tableOffset = program.rows.front().entryOffset;
    // Takes the entries to lie one after another from the first row's on: 300 rows with entries of
    // 10 bytes would make 3000 bytes.
    const std::int64_t tableLength = std::ssize(program.rows) * EntrySize(program.flash.layout());
    const std::filesystem::path tableFile = request.folder / OffsetFileName(tableOffset);
    if (!Program::mayWrite(tableFile, request.mayOverwrite))
        return CommandResult::cancelled();
    if (!program.writeFile(tableFile, FullflashStretch(flash, tableOffset, tableOffset + tableLength)))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(tableFile);
    const std::int64_t areaOffset = program.rows.front().dataOffset;
    const std::filesystem::path areaFile = request.folder / OffsetFileName(areaOffset);
    // Asked only after the table has been written, so a no here ends as Cancelled with the table
    // file in place and listed in the result.
    if (!Program::mayWrite(areaFile, request.mayOverwrite))
        return std::move(result).endedAs(Outcome::Cancelled);
    program.selectedRow = static_cast<int>(program.rows.size()) - 1;
    program.notify(Change::Selection);
    // The display follows the selection; the area's end does not depend on
    // it, and a picture it cannot show is no failure of the backup.
    static_cast<void>(ShowSelectedPicture(program, RowMessages::Held));
    if (!program.writeFile(areaFile, FullflashStretch(flash, areaOffset, PictureAreaEnd(TableOf(program)))))
        return std::move(result).endedAs(Outcome::Stopped);
    result.written.push_back(areaFile);
    program.showSuccess();
    return result;
}

CommandResult AskRebuildPIT(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::tableFiles))
        return CommandResult::stopped();
    const std::string source
        = BrowseForFolder(program.prompter, OpenFolderTitle(program), FolderDialogStyle::WithNewFolderButton);
    if (source.empty())
        return CommandResult::cancelled();
    // Tested before the second dialog, so nobody is asked for a destination when the source folder
    // cannot be used.
    if (!program.folderAvailable(source))
        return CommandResult::stopped();
    const std::string destination
        = BrowseForFolder(program.prompter, program.folderDialogTitle(), FolderDialogStyle::WithNewFolderButton);
    if (destination.empty())
        return CommandResult::cancelled();
    return RebuildPIT(program, { source, TextPath(destination), program.overwriteQuestion() });
}

CommandResult RebuildPIT(Program& program, const RebuildPitRequest& request)
{
    if (!EntryAvailable(program, &EntryStates::tableFiles))
        return CommandResult::stopped();
    if (!program.folderAvailable(request.sourceFolder))
        return CommandResult::stopped();
    const std::int64_t firstOffset = program.rows.front().dataOffset;
    const std::filesystem::path tableFile = request.destination / OffsetFileName(program.rows.front().entryOffset);
    const std::filesystem::path areaFile = request.destination / OffsetFileName(firstOffset);
    // Unlike the backup, both questions are settled before any work: a no to either leaves both
    // files untouched, and a no to the first skips the second.
    if (!Program::mayWrite(tableFile, request.mayOverwrite) || !Program::mayWrite(areaFile, request.mayOverwrite))
        return CommandResult::cancelled();
    // Every source is opened and checked before the first write, so one that cannot be used stops
    // the command with no file changed.
    const auto opened = OpenRebuildSources(program, WithTrailingSeparator(request.sourceFolder));
    if (!opened)
        return CommandResult::stopped();
    std::vector<RebuildSource> sources;
    // The spans point into the files that opened holds, so opened has to stay alive until
    // RebuildPit has returned.
    for (const OpenedSource& source : *opened)
        sources.push_back({ source.header, source.file.view().subspan(kGpfHeaderSize), source.dataSize });
    const int count = static_cast<int>(sources.size());
    // Progress is a whole percentage: 50 done of 200 gives 25. The division is sound because each
    // row yields one source and there is at least one row.
    const RebuiltPit rebuilt = RebuildPit(program.flash.layout(), sources, firstOffset,
        PictureAreaEnd(TableOf(program)), [&program, count](int done) { program.setProgress(done * 100 / count); });
    if (!program.writeFile(tableFile, rebuilt.table))
        return CommandResult::stopped();
    CommandResult result;
    result.written.push_back(tableFile);
    if (!program.writeFile(areaFile, rebuilt.area))
        return std::move(result).endedAs(Outcome::Stopped);
    result.written.push_back(areaFile);
    // Both files are written by now and stay listed in the result, although the outcome is Stopped
    // and no success message follows.
    if (rebuilt.tooLarge) {
        program.showMessage(program.text("str_RpitLarge"));
        return std::move(result).endedAs(Outcome::Stopped);
    }
    program.showSuccess();
    return result;
}

} // namespace pictavo
