/*
 * Writes pictures as BMP, PNG or GPF files, from the shared buffer program.picture or, for copied
 * GPFs, from the stored bytes of a row. The saves of a list row show that row first, because the
 * BMP and PNG writers know only the buffer. A single save settles the path, asks about
 * overwriting, writes, and reports through a CommandResult. The folder export does this row by
 * row, moving program.selectedRow as it goes. Its PNGs may wait in a queue, which has to be
 * emptied before the export counts as complete.
 */
#include "app/exportcommands.h"

// std
#include <cmath>
#include <deque>
#include <filesystem>
#include <optional>

#include "app/imageconverter.h"
#include "app/pictureview.h"
#include "app/statustexts.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "interchange/bmpwriter.h"
#include "interchange/pngbatchencoder.h"
#include "interchange/pngwriter.h"
#include "picture/gpffile.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
FileFilter BmpFilter(const Program& program)
{
    return program.fileFilter("str_FltBmp", "*.bmp");
}

FileFilter PngFilter(const Program& program)
{
    return program.fileFilter("str_FltPng", "*.png");
}

FileFilter GpfFilter(const Program& program)
{
    return program.fileFilter("str_FltGpf", "*.gpf;*.gpf2");
}
// Set in a type code whose data is compressed: 0x88 is the compressed form of 0x08.
constexpr int kCompressedBit = 0x80;
// The compressed bit together with type code 0x01, a combination SaveEncodedGpf refuses.
constexpr int kCompressedOneBit = 0x81;
constexpr int kLargestGpfHeight = 255;

// Adds the ending behind whatever is there and replaces nothing: "a.txt" with ".bmp" becomes
// "a.txt.bmp".
std::string WithEnding(const std::string& name, const std::string& ending)
{
    return HasExtension(name, ending) ? name : name + ending;
}

// Empty when the person cancels.
std::string AskSavePath(
    Program& program, const FileFilter& filter, const std::string& defaultName, const std::string& defaultExtension)
{
    FileDialogRequest request;
    request.title = program.saveDialogTitle();
    request.filters = { filter };
    request.defaultName = defaultName;
    request.defaultExtension = defaultExtension;
    return TrimDialogAnswer(program.prompter.saveFile(request));
}

bool WriteBmp(Program& program, const std::string& path, bool withAlpha)
{
    return program.writeFile(TextPath(path), BmpFileBytes(program.picture, withAlpha, program.settings.channels));
}

// A picture without pixels makes no PNG: the file cannot be written.
bool WriteEncodedPng(Program& program, const std::string& path, bool withAlpha)
{
    const std::optional<Bytes> png = PngFileBytes(program.picture, withAlpha, program.settings.channels);
    if (!png) {
        program.showWriteFailure(TextPath(path));
        return false;
    }
    return program.writeFile(TextPath(path), *png);
}

// The outside converter works on its own temporary files; the chosen file is
// only replaced once the PNG exists.
bool WritePng(Program& program, const std::string& path, bool withAlpha)
{
    if (!UsesOutsideConverter(program))
        return WriteEncodedPng(program, path, withAlpha);
    // Declared ahead of the temporary files, so its destructor runs on every way out below. Locals
    // are destroyed in reverse order, so the converted file opened further down is released before
    // the cleanup runs.
    const ConverterFilesCleanup cleanup(program);
    const std::optional<std::filesystem::path> bmp = program.temporaryFile(kTempBmpName);
    if (!bmp) {
        program.showNoTemporaryFolder(kTempBmpName);
        return false;
    }
    if (!program.writeFile(*bmp, BmpFileBytes(program.picture, withAlpha, program.settings.channels)))
        return false;
    const std::optional<std::filesystem::path> png = ConvertTempBmpToPng(program, withAlpha, path);
    if (!png)
        return false;
    const std::optional<ByteSource> converted = ByteSource::openFile(*png);
    if (!converted) {
        program.showWriteFailure(TextPath(path));
        return false;
    }
    // The view points into converted, which must stay alive until writeFile has returned.
    const auto bytes = converted->view();
    return program.writeFile(TextPath(path), { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
}

// ".gpf2" or ".gpf".
std::string ChooseGpfExtension(Program& program)
{
    // With this setting on, the person is not asked and every name starts out as GPF2.
    if (program.settings.defGPF2)
        return ".gpf2";
    // The question is built from the menu caption: a caption "Save as GPF" asks "Save as GPF2?".
    const std::string question = PlainCaption(program.controls.caption(ControlId::PictureSaveAsGpf)) + "2?";
    return program.ask(Question::SaveAsGPF2, question) ? ".gpf2" : ".gpf";
}

// A GPF holds one byte per size: a picture of more rows fits only a GPF2.
bool FitsTheGpfForm(const Program& program, const std::string& path)
{
    // The form follows from the ending of the path, so the path must be final before this is
    // asked. A height of 255 fits both forms, 256 only a GPF2.
    return IsGpf2Name(path) || program.picture.height <= kLargestGpfHeight;
}

// True means refused, with the message already shown, so callers end or go on without a message of
// their own.
bool RefuseUnlessFitsTheGpfForm(Program& program, const std::string& path)
{
    if (FitsTheGpfForm(program, path))
        return false;
    program.showMessage(program.text("str_CntCmp") + "!");
    return true;
}

// The stored form of the picture a row shows.
struct StoredPicture {
    Bytes data;
    int typeCode = 0;
};

// A replaced row shows its replacement file, whose header gives the type
// code of the data after it; every other row shows the fullflash's data.
std::optional<StoredPicture> ShownStoredPicture(const Program& program, const PictureRow& row, std::int64_t dataSize)
{
    // An unmarked row is read straight from the fullflash and always gives a result; the failures
    // below concern replacement files only.
    if (!program.replacements.marked(row.position))
        return StoredPicture { program.flash.file->read(row.dataOffset, dataSize), row.typeCode };
    // The file is looked up through program.selectedRow and not through row, so row has to be the
    // selected one. Both callers of WriteCopiedGpf see to that before they call.
    const std::optional<std::filesystem::path> path = program.replacements.pictureFile(program.selectedRow);
    const std::optional<ByteSource> file = path ? ByteSource::openFile(*path) : std::nullopt;
    if (!file)
        return std::nullopt;
    // Reading the header moves the cursor past it, so cursor.position() is then where the picture
    // data begins.
    ByteCursor cursor(*file);
    const std::optional<GpfHeader> header = ReadGpfHeader(cursor);
    if (!header)
        return std::nullopt;
    return StoredPicture { file->read(cursor.position(), dataSize), header->typeCode };
}

// Copies the stored data as it is, without encoding it again, and puts a new header before it.
// Sizes and number come from program.picture, so the row must have been shown just before; the
// type code comes from wherever the data was read.
bool WriteCopiedGpf(Program& program, const std::string& path, const PictureRow& row)
{
    const PictureBuffer& picture = program.picture;
    // A negative size counts as 0, which leaves a file of header and padding. The same figure sets
    // how much is read and how it is padded.
    const std::int64_t dataSize = std::max<std::int64_t>(picture.dataSize, 0);
    const std::optional<StoredPicture> stored = ShownStoredPicture(program, row, dataSize);
    if (!stored) {
        // Only a marked row can fail, so the path is that of its replacement file, or empty when
        // the store names none. A file whose header cannot be read ends here too.
        program.showMissingFile(PathText(program.replacements.pictureFile(program.selectedRow).value_or("")));
        return false;
    }
    const GpfHeader header { picture.width, picture.height, static_cast<std::int16_t>(stored->typeCode), picture.number,
        IsGpf2Name(path) };
    return program.writeFile(TextPath(path), GpfHeaderBytes(header) + stored->data + PaddingTo16(dataSize));
}

const PictureRow* SelectedRow(const Program& program)
{
    return program.flash.isOpen() ? program.selected() : nullptr;
}

// The list saves write the selected entry's own picture, decoded again: an
// entry that cannot be shown would be saved with the previous entry's
// picture, so it is not saved, as in the folder exports.
const PictureRow* ShownSelectedRow(Program& program)
{
    const PictureRow* row = SelectedRow(program);
    if (row == nullptr || ShowSelectedPicture(program) != ShowOutcome::Shown)
        return nullptr;
    return row;
}

// Gives the name without an ending; the callers add theirs.
std::string SelectedFileName(const Program& program)
{
    return NumberedFileName(program.selectedRow, program.settings.numberedNames());
}

// During the batch conversion the source file's name with the new extension,
// else the given fallback.
std::string BatchOr(const Program& program, const std::string& extension, const std::string& fallback)
{
    // The two parts are joined as they are. Callers pass the extension without its dot, so
    // baseName has to bring the dot itself.
    return program.batch.active ? program.batch.baseName + extension : fallback;
}

bool AskSaveAllChannels(Program& program)
{
    return program.ask(Question::SaveAllChannels, program.text("str_SalCh") + "?");
}

// The one file a save command has written.
CommandResult Wrote(Program& program, const std::string& path)
{
    // The success message is shown here, so this may be called only once the file has been
    // written.
    program.showSuccess();
    CommandResult result;
    result.written.push_back(TextPath(path));
    return result;
}

CommandResult AskSaveEncodedGpf(Program& program, int typeCode)
{
    const std::string extension = ChooseGpfExtension(program);
    const bool defaultGpf2 = program.settings.defGPF2;
    // In a batch the dot is cut from the extension, ".gpf" becoming "gpf", as BatchOr expects;
    // outside a batch the proposed name is the bare extension.
    std::string path = AskSavePath(
        program, GpfFilter(program), BatchOr(program, extension.substr(1), extension), defaultGpf2 ? "gpf2" : "gpf");
    if (path.empty())
        return CommandResult::cancelled();
    // With GPF2 as the default, "a.gpf" becomes "a.gpf2", while a name already ending in "2" is
    // left alone.
    if (defaultGpf2 && !path.ends_with("2"))
        path += "2";
    if (!HasExtension(path, "gpf2") && !HasExtension(path, ".gpf"))
        path += ".gpf2";
    // The compression question is handed over as a function, so that SaveEncodedGpf can put it
    // after the height check and the overwrite question, and leave it out when the settings
    // decide.
    return SaveEncodedGpf(program,
        { path, typeCode, [&program] { return program.ask(Question::Compress, program.text("str_CmpgpfF") + "?"); },
            program.overwriteQuestion() });
}
} // namespace

// Goes from the checks that need no answer to the questions and then to the write. Each refusal or
// declined question returns before WriteGPFfile is called, so nothing has been written by then.
CommandResult SaveEncodedGpf(Program& program, const SaveGpfRequest& request)
{
    const std::string& path = request.path;
    int typeCode = request.typeCode;
    if (RefuseUnlessFitsTheGpfForm(program, path))
        return CommandResult::stopped();
    // The old file stays until the new one is written: the compression
    // question may still lead to a refusal.
    if (!Program::mayWrite(TextPath(path), request.mayOverwrite))
        return CommandResult::cancelled();
    // The setting is tested first, so with cmpGPF on the question is never asked. A no turns 0x88
    // into 0x08. The type code must arrive with the compressed bit set, because this subtracts it
    // without testing for it: 0x08 would become negative.
    if (!program.settings.cmpGPF && !request.keepCompressed())
        typeCode -= kCompressedBit;
    // One-bit pictures can only be saved uncompressed. 0x81 is refused here, whereas a no to the
    // compression question has already made it 0x01, which passes.
    if (typeCode == kCompressedOneBit) {
        program.showMessage(program.text("str_1bitGpf") + " " + program.text("str_CntCmp"));
        return CommandResult::stopped();
    }
    if (!WriteGPFfile(program, path, typeCode))
        return CommandResult::stopped();
    return Wrote(program, path);
}

namespace {
// Asks at most once for a whole export, so all files of one GPF export get the same ending.
std::string FolderExtension(Program& program, FolderFormat format)
{
    switch (format) {
    case FolderFormat::Bmp:
        return ".bmp";
    case FolderFormat::Png:
        return ".png";
    case FolderFormat::Gpf:
        break;
    }
    return ChooseGpfExtension(program);
}

// "3, 7-12": a table of thousands of rows of an unknown kind gives one line.
std::string RowRanges(const std::vector<int>& rows)
{
    std::string text;
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        // Extends the run while the next row is exactly one higher. For 3, 7, 8, 9, 10, 11, 12 the
        // first run stops at once and gives "3"; the second goes on to the end and gives "7-12".
        // Rows must be in ascending order to be joined; a repeated row starts a new run.
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        if (!text.empty())
            text += ", ";
        text += std::to_string(rows[first]);
        if (last > first)
            text.append("-").append(std::to_string(rows[last]));
        first = last + 1;
    }
    return text;
}

// Once, at the end: the rows the export went past without writing them.
void NameLeftOutRows(Program& program, const std::vector<int>& rows)
{
    if (!rows.empty())
        program.showMessage(program.text("str_LeftOut") + ":" + '\r' + RowRanges(rows), {}, MessageTone::Notice);
}

// The files of a PNG folder export, compressed ahead on worker threads and
// written in the order of the rows, each one after its own overwrite
// question, as the other exports write theirs.
class PngFolderWriter {
public:
    PngFolderWriter(Program& program, OverwriteAnswer mayOverwrite)
        : program_(program), mayOverwrite_(std::move(mayOverwrite))
    {
    }

    // Takes the shown picture for the file at path and writes the files that
    // are made, waiting only when no more pictures may be on their way; false
    // when the export ends there, as outcome() tells.
    bool add(const std::string& path, CommandResult& result)
    {
        // Picture and path are queued together. writeOldest takes one of each, so the two queues
        // must grow and shrink in step or files would get each other's names.
        pictures_.add(program_.picture, program_.picture.alpha, program_.settings.channels);
        paths_.push_back(path);
        // Two reasons to write: a full queue has to make room even if its oldest picture is still
        // being compressed, and a finished oldest picture need not wait. A later picture that is
        // done earlier stays queued, which keeps the order of the rows.
        while (pictures_.full() || pictures_.oldestDone())
            if (!writeOldest(result))
                return false;
        return true;
    }

    // Writes every file still on its way.
    bool finish(CommandResult& result)
    {
        while (!pictures_.empty())
            if (!writeOldest(result))
                return false;
        return true;
    }

    // Stays Completed until a write ends the export, so it tells something only after add or
    // finish has returned false.
    [[nodiscard]] Outcome outcome() const { return outcome_; }

private:
    // Declining one file ends the export, as it always has.
    bool writeOldest(CommandResult& result)
    {
        const std::filesystem::path path = TextPath(paths_.front());
        paths_.pop_front();
        // Taken before the overwrite question, so a declined file has left both queues as well.
        const std::optional<Bytes> file = pictures_.takeOldest();
        if (!Program::mayWrite(path, mayOverwrite_)) {
            outcome_ = Outcome::Cancelled;
            return false;
        }
        // No PNG came back, so writeFile is not called and the failure has to be reported here.
        // When writeFile itself fails, no second message is added.
        if (!file)
            program_.showWriteFailure(path);
        if (!file || !program_.writeFile(path, *file)) {
            outcome_ = Outcome::Stopped;
            return false;
        }
        result.written.push_back(path);
        return true;
    }

    Program& program_;
    OverwriteAnswer mayOverwrite_;
    PngBatchEncoder pictures_;
    // One path for each picture in pictures_, in the same order.
    std::deque<std::string> paths_;
    Outcome outcome_ = Outcome::Completed;
};

// Writes the shown picture, with its alpha channel when it has one. A PNG comes this way only with
// the outside converter, since the folder export gives the others to PngFolderWriter.
bool WriteEntry(Program& program, FolderFormat format, const std::string& path, const PictureRow& row)
{
    switch (format) {
    case FolderFormat::Bmp:
        return WriteBmp(program, path, program.picture.alpha);
    case FolderFormat::Png:
        return WritePng(program, path, program.picture.alpha);
    case FolderFormat::Gpf:
        break;
    }
    return WriteCopiedGpf(program, path, row);
}

} // namespace

CommandResult SaveAsBMP(Program& program, const std::string& defaultName, bool withAlpha)
{
    const std::string path = AskSavePath(program, BmpFilter(program), defaultName, {});
    if (path.empty())
        return CommandResult::cancelled();
    // The ending is added before the request is made, so the overwrite question is about the file
    // that will really be written, not about the name as it was typed.
    return SaveBufferAsBMP(program, { WithEnding(path, ".bmp"), withAlpha, program.overwriteQuestion() });
}

CommandResult SaveBufferAsBMP(Program& program, const SavePictureRequest& request)
{
    if (!Program::mayWrite(TextPath(request.path), request.mayOverwrite))
        return CommandResult::cancelled();
    if (!WriteBmp(program, request.path, request.withAlpha))
        return CommandResult::stopped();
    return Wrote(program, request.path);
}

CommandResult SaveAsPNG(Program& program, const std::string& defaultName, bool withAlpha)
{
    // Tested before the dialog, so nobody picks a name for a file that cannot be made.
    if (!ConverterAvailable(program))
        return CommandResult::stopped();
    const std::string path = AskSavePath(program, PngFilter(program), defaultName, {});
    if (path.empty())
        return CommandResult::cancelled();
    return SaveBufferAsPNG(program, { WithEnding(path, ".png"), withAlpha, program.overwriteQuestion() });
}

CommandResult SaveBufferAsPNG(Program& program, const SavePictureRequest& request)
{
    // Tested again, because this function can also be called directly, without SaveAsPNG before
    // it.
    if (!ConverterAvailable(program))
        return CommandResult::stopped();
    if (!Program::mayWrite(TextPath(request.path), request.mayOverwrite))
        return CommandResult::cancelled();
    if (!WritePng(program, request.path, request.withAlpha))
        return CommandResult::stopped();
    return Wrote(program, request.path);
}

CommandResult SaveSelectedAsBMP(Program& program)
{
    // Has to come before the save: it fills program.picture, whose alpha flag and pixels are used
    // next.
    if (ShownSelectedRow(program) == nullptr)
        return CommandResult::stopped();
    return SaveAsBMP(program, SelectedFileName(program), program.picture.alpha);
}

CommandResult SaveSelectedAsPNG(Program& program)
{
    if (ShownSelectedRow(program) == nullptr)
        return CommandResult::stopped();
    return SaveAsPNG(program, SelectedFileName(program), program.picture.alpha);
}

CommandResult SaveSelectedAsGPF(Program& program)
{
    const PictureRow* row = ShownSelectedRow(program);
    if (row == nullptr)
        return CommandResult::stopped();
    const std::string extension = ChooseGpfExtension(program);
    std::string path = AskSavePath(program, GpfFilter(program), SelectedFileName(program) + extension, "gpf");
    if (path.empty())
        return CommandResult::cancelled();
    // A name with neither ending becomes a GPF2: "a" gives "a.gpf2".
    if (!HasExtension(path, ".gpf2") && !HasExtension(path, ".gpf"))
        path += ".gpf2";
    // Comes after the ending is settled, since the ending decides which heights are allowed, and
    // before the overwrite question, so nobody allows a replacement that is then refused.
    if (RefuseUnlessFitsTheGpfForm(program, path))
        return CommandResult::stopped();
    if (!program.confirmOverwrite(TextPath(path)))
        return CommandResult::cancelled();
    if (!WriteCopiedGpf(program, path, *row))
        return CommandResult::stopped();
    return Wrote(program, path);
}

CommandResult SaveAllAsBMPs(Program& program)
{
    return AskExportEntriesToFolder(program, FolderFormat::Bmp, AllPositions(program));
}

CommandResult SaveAllAsGPFs(Program& program)
{
    return AskExportEntriesToFolder(program, FolderFormat::Gpf, AllPositions(program));
}

std::vector<int> AllPositions(const Program& program)
{
    // Positions count from 0: three rows give 0, 1, 2. An empty list gives no positions, and the
    // export then writes nothing and still ends with the success message.
    std::vector<int> positions(program.rows.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = static_cast<int>(i);
    return positions;
}

namespace {
// What was written stays; the notice says how far the export came.
CommandResult StoppedExport(Program& program, CommandResult result, const std::string& folder, std::size_t done,
    std::size_t count, std::optional<PngFolderWriter>& pngs)
{
    // Pictures already queued are still written, each with its overwrite question. Whether that
    // succeeds changes nothing here, as the export ends as cancelled either way. It must happen
    // before the result is returned, because finish adds the files to it.
    if (pngs)
        static_cast<void>(pngs->finish(result));
    // done is the index at which the loop stopped, so it counts rows gone past, including those
    // left out: a stop before the sixth of 20 rows reports 5 and 20.
    program.showMessage(
        Filled(program.text("str_ExpStop"), std::to_string(done), std::to_string(count)) + '\r' + folder, {},
        MessageTone::Notice);
    return std::move(result).endedAs(Outcome::Cancelled);
}
} // namespace

CommandResult AskExportEntriesToFolder(Program& program, FolderFormat format, const std::vector<int>& positions)
{
    if (!program.flash.isOpen())
        return CommandResult::stopped();
    DrawPicture(program);
    // Tested before the folder dialog, so the person is not asked in vain.
    if (format == FolderFormat::Png && !ConverterAvailable(program))
        return CommandResult::stopped();
    const std::string folder
        = BrowseForFolder(program.prompter, program.folderDialogTitle(), FolderDialogStyle::FileSystemFolders);
    if (folder.empty())
        return CommandResult::cancelled();
    // The GPF or GPF2 question comes last, so cancelling the folder dialog also spares it.
    const std::string extension = FolderExtension(program, format);
    return ExportEntriesToFolder(program, { format, positions, folder, extension, program.overwriteQuestion() });
}

CommandResult ExportEntriesToFolder(Program& program, const FolderExportRequest& request)
{
    if (!program.flash.isOpen())
        return CommandResult::stopped();
    const FolderFormat format = request.format;
    const std::vector<int>& positions = request.positions;
    if (format == FolderFormat::Png && !ConverterAvailable(program))
        return CommandResult::stopped();
    // File names are appended to this text directly, so it has to end in a separator.
    const std::string folder = WithTrailingSeparator(request.folder);
    const std::string& extension = request.extension;
    // Holds a writer only for PNGs made by the program's own encoder. Below, an empty value means
    // that each file is written at once by WriteEntry.
    std::optional<PngFolderWriter> pngs;
    if (format == FolderFormat::Png && !UsesOutsideConverter(program))
        pngs.emplace(program, request.mayOverwrite);
    // Spans the whole loop, which changes the selection and the picture buffer for every row it
    // shows.
    const ShownPictureKept shown(program);
    CommandResult result;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Looked at between rows only, so a row that has been started is completed first.
        if (program.progress.cancelRequested())
            return StoppedExport(program, std::move(result), folder, i, positions.size(), pngs);
        const int position = positions[i];
        const PictureRow* row = program.row(position);
        // A position outside the list is passed over without entering skippedRows, so the closing
        // notice does not name it.
        if (row == nullptr)
            continue;
        // Must be set before ShowSelectedPicture, and WriteCopiedGpf relies on it as well to find
        // the replacement file.
        program.selectedRow = position;
        program.notify(Change::Selection);
        const ShowOutcome outcome = ShowSelectedPicture(program, RowMessages::Held);
        // Counts the current row as done and rounds down: three rows give 33, 66 and 100. It is
        // set before the tests below, so rows that are left out move the progress too. Inside the
        // loop positions is not empty, so the division cannot be by zero.
        program.setProgress(static_cast<int>((i + 1) * 100 / positions.size()));
        // An entry that could not be shown would be written with the
        // previous entry's picture under its own name.
        if (outcome != ShowOutcome::Shown) {
            result.skippedRows.push_back(position);
            continue;
        }
        const std::string path
            = folder + NumberedFileName(position, program.settings.numberedNames()).append(extension);
        // One message per entry would bury the export; such entries are
        // left out, as entries that cannot be shown are.
        if (format == FolderFormat::Gpf && !FitsTheGpfForm(program, path)) {
            result.skippedRows.push_back(position);
            continue;
        }
        if (pngs) {
            // The overwrite question for this path comes later, when its turn to be written
            // arrives. A false may therefore concern an earlier row than the current one.
            if (!pngs->add(path, result))
                return std::move(result).endedAs(pngs->outcome());
            continue;
        }
        if (!Program::mayWrite(TextPath(path), request.mayOverwrite)) {
            // Declining one file skips it in the GPF export but ends the
            // picture exports, as they always have.
            if (format != FolderFormat::Gpf)
                return std::move(result).endedAs(Outcome::Cancelled);
            // Goes to skippedFiles and not to skippedRows: the person chose to keep this file, so
            // the closing notice does not list its row.
            result.skippedFiles.push_back(TextPath(path));
            continue;
        }
        if (!WriteEntry(program, format, path, *row))
            return std::move(result).endedAs(Outcome::Stopped);
        result.written.push_back(TextPath(path));
    }
    // The last rows may still be queued when the loop ends. They have to be written before the
    // success message, and one of them can still end the export.
    if (pngs && !pngs->finish(result))
        return std::move(result).endedAs(pngs->outcome());
    NameLeftOutRows(program, result.skippedRows);
    program.showSuccess();
    return result;
}

// Every GPF code here has the compressed bit set, which SaveEncodedGpf needs in order to take it
// away again.
int OfferedTypeCode(PictureCommand command)
{
    switch (command) {
    case PictureCommand::SaveAsGPF1bit:
        return 0x81;
    case PictureCommand::SaveAsGPF8bit:
        return 0x85;
    case PictureCommand::SaveAsGPF16bit:
        return 0x88;
    case PictureCommand::SaveAsGPF24bit:
        return 0x8A;
    case PictureCommand::None:
    case PictureCommand::SaveAsBMP:
    case PictureCommand::SaveAsPNG:
        break;
    }
    return 0;
}

PictureCommand GpfCommandOffering(int typeCode)
{
    // Setting the compressed bit makes both forms compare alike: 0x05 becomes 0x85 and finds the
    // 8-bit command, and 0x85 stays as it is.
    for (const PictureCommand command : { PictureCommand::SaveAsGPF1bit, PictureCommand::SaveAsGPF8bit,
             PictureCommand::SaveAsGPF16bit, PictureCommand::SaveAsGPF24bit })
        if (OfferedTypeCode(command) == (typeCode | kCompressedBit))
            return command;
    return PictureCommand::None;
}

CommandResult RunPictureCommand(Program& program, PictureCommand command)
{
    // Returns before the next line, so a menu closed without a choice leaves the batch's last
    // command as it was.
    if (command == PictureCommand::None)
        return CommandResult::cancelled();
    // Set before the save runs, so the command is remembered even when the save is cancelled or
    // fails.
    program.batch.lastCommand = command;
    switch (command) {
    case PictureCommand::SaveAsBMP:
        // The channels question is an argument of the call, so it is asked before the save dialog
        // opens.
        return SaveAsBMP(program, BatchOr(program, "bmp", {}), AskSaveAllChannels(program));
    case PictureCommand::SaveAsPNG:
        return SaveAsPNG(program, BatchOr(program, "png", {}), AskSaveAllChannels(program));
    default:
        // Only the GPF commands get here: None has returned above, and BMP and PNG have their own
        // cases.
        return AskSaveEncodedGpf(program, OfferedTypeCode(command));
    }
}

} // namespace pictavo
