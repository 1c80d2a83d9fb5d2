/*
 * Takes an input file apart into files in a folder the person picks: files embedded in a binary,
 * the pictures of a graphic patch or those of a GPN. The Ask functions collect an
 * ExtractionRequest through dialogs and pass it to the matching Extract function, which needs no
 * file or folder dialog. Each extraction opens its input, keeps it registered as in use, and
 * writes one output per callback. The first failed write stops it, and the files written before
 * stay.
 */
#include "app/extractioncommands.h"

// std
#include <optional>
#include <string>
#include <string_view>

#include "extraction/embeddedscanner.h"
#include "extraction/gpnreader.h"
#include "extraction/graphicpatchreader.h"
#include "foundations/bytesource.h"
#include "foundations/dialoganswer.h"
#include "foundations/outputfolder.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';
// File-system folders only, in the resizable form with a new-folder button.
constexpr std::int64_t kCopyBuffer = std::int64_t { 1 } << 20;

// The output folder for an input the person named; nullopt when the dialog
// was cancelled.
std::optional<ExtractionRequest> AskForFolder(Program& program, const std::string& input)
{
    const std::string folder
        = BrowseForFolder(program.prompter, program.folderDialogTitle(), FolderDialogStyle::WithNewFolderButton);
    if (folder.empty())
        return std::nullopt;
    return ExtractionRequest { input, folder, program.overwriteQuestion() };
}

// The chosen input and output folder as a request; nullopt when a dialog
// was cancelled or the input is missing (outcome says which).
std::optional<ExtractionRequest> AskForRequest(Program& program, std::vector<FileFilter> filters, Outcome& outcome)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = std::move(filters);
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    // Set before the early return, so the caller learns whether the dialog was cancelled or the
    // file was missing; the folder dialog's answer replaces it further down.
    outcome = answer.outcome;
    if (!answer.chosen())
        return std::nullopt;
    std::optional<ExtractionRequest> chosen = AskForFolder(program, answer.path);
    outcome = chosen ? Outcome::Completed : Outcome::Cancelled;
    return chosen;
}

// What every output of one extraction needs. Input is FileReader where pieces are read on demand,
// and ByteSource where the reader wants a view of the whole file.
template <typename Input> struct ExtractionTarget {
    Input input;
    OutputFolder folder;
    OverwriteAnswer mayOverwrite;
};

// nullopt after the missing-file message.
template <typename Input>
std::optional<ExtractionTarget<Input>> OpenTarget(Program& program, const ExtractionRequest& request)
{
    InputStatus status = InputStatus::Readable;
    std::optional<Input> input = Input::open(TextPath(request.input), status);
    if (!input) {
        program.showMissingFile(request.input);
        return std::nullopt;
    }
    return ExtractionTarget<Input> { std::move(*input), OutputFolder(TextPath(WithTrailingSeparator(request.folder))),
        request.mayOverwrite };
}

// Where the named output goes once the overwrite question allows it;
// nullopt for a name that is no plain file name or a declined question (that
// file is kept and gone past).
std::optional<std::filesystem::path> OutputFile(
    const OutputFolder& folder, const OverwriteAnswer& mayOverwrite, const std::string& name, CommandResult& result)
{
    std::optional<std::filesystem::path> file = folder.fileNamed(name);
    // A name refused here is not entered in skippedFiles; only a declined overwrite is.
    if (!file)
        return std::nullopt;
    if (!Program::mayWrite(*file, mayOverwrite)) {
        result.skippedFiles.push_back(*file);
        return std::nullopt;
    }
    return file;
}

// False after the message when the file could not be written: the command
// ends there.
template <typename Input>
bool WriteOutput(Program& program, const ExtractionTarget<Input>& target, const std::string& name,
    std::string_view bytes, CommandResult& result)
{
    const std::optional<std::filesystem::path> file = OutputFile(target.folder, target.mayOverwrite, name, result);
    // Nothing to write is no failure: true lets the extraction go on with the next output.
    if (!file)
        return true;
    if (!program.writeFile(*file, bytes))
        return false;
    result.written.push_back(*file);
    return true;
}

// A carved file is copied piece by piece, so a file as large as the input
// never has to fit in memory.
bool CopyOutput(Program& program, const ExtractionTarget<FileReader>& target, const std::string& name,
    const EmbeddedFile& carved, CommandResult& result)
{
    const FileReader& input = target.input;
    const std::optional<std::filesystem::path> file = OutputFile(target.folder, target.mayOverwrite, name, result);
    if (!file)
        return true;
    FileWriter writer(*file, program.protectedInputs());
    // Never larger than the carved file: 5000 bytes need a buffer of 5000. A length of 0 gives an
    // empty buffer and no round of the loop, and commit is still called.
    std::vector<std::uint8_t> buffer(std::min<std::int64_t>(carved.length, kCopyBuffer));
    for (std::int64_t done = 0; done < carved.length && writer.status() == WriteStatus::Written;) {
        // The last round takes what is left: 2.5 MiB goes in pieces of 1, 1 and 0.5 MiB. wanted is
        // never more than the buffer holds.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(carved.length - done, kCopyBuffer));
        const std::size_t read = input.readAt(carved.offset + done, { buffer.data(), wanted });
        // A file cut short while it is read gives its copy zeros to the end.
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(read),
            buffer.begin() + static_cast<std::ptrdiff_t>(wanted), 0);
        writer.append({ reinterpret_cast<const char*>(buffer.data()), wanted });
        // Moves on by wanted and not by read, so the offsets stay right after a short read and the
        // copy gets the full carved length.
        done += static_cast<std::int64_t>(wanted);
    }
    // A failed append only ends the loop. The status of the commit decides whether the file is
    // entered as written.
    if (writer.commit() != WriteStatus::Written) {
        program.showWriteFailure(*file);
        return false;
    }
    result.written.push_back(*file);
    return true;
}

// The text borrows the bytes of source, which must outlive it.
std::string_view Text(const ByteSource& source)
{
    const auto bytes = source.view();
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}
} // namespace

CommandResult AskExtractEmbeddedFiles(Program& program, EmbeddedKind kind)
{
    Outcome outcome = Outcome::Completed;
    const auto request = AskForRequest(
        program, { program.fileFilter("str_FltBin", "*.bin"), program.fileFilter("str_FltAll", "*.*") }, outcome);
    return request ? ExtractEmbeddedFiles(program, kind, *request) : CommandResult::of(outcome);
}

CommandResult ExtractEmbeddedFiles(Program& program, EmbeddedKind kind, const ExtractionRequest& request)
{
    const auto target = OpenTarget<FileReader>(program, request);
    if (!target)
        return CommandResult::stopped();
    // A named object, so it lasts until the function returns and covers every write of the scan.
    const InputInUse inUse(program, target->input.identity());
    const EmbeddedKindInfo& info = KindInfo(kind);
    CommandResult result;
    bool failed = false;
    const ScanCallbacks callbacks { [&](const EmbeddedFile& file) {
                                       failed
                                           = !CopyOutput(program, *target, EmbeddedFileName(file, info), file, result);
                                       // False tells the scanner to stop, so nothing more is
                                       // carved after a failed write.
                                       return !failed;
                                   },
        [&program](int percent) { program.setProgress(percent); } };
    ScanEmbeddedFiles(target->input, info, callbacks);
    if (failed)
        return std::move(result).endedAs(Outcome::Stopped);
    // Counts the files really written; those kept at the overwrite question are not among them.
    program.showMessage(SuccessMessage(program.catalogue), std::to_string(result.written.size()), MessageTone::Success);
    return result;
}

CommandResult AskExtractFromGraphPatch(Program& program)
{
    Outcome outcome = Outcome::Completed;
    const auto request = AskForRequest(program, { program.fileFilter("str_FltVkp", "*.vkp") }, outcome);
    return request ? ExtractFromGraphPatch(program, *request) : CommandResult::of(outcome);
}

// The input is already named, so only the folder is asked for, and the one way to get no request
// is to cancel.
CommandResult AskExtractFromGraphPatchFile(Program& program, const std::string& path)
{
    const auto request = AskForFolder(program, path);
    return request ? ExtractFromGraphPatch(program, *request) : CommandResult::cancelled();
}

CommandResult ExtractFromGraphPatch(Program& program, const ExtractionRequest& request)
{
    const auto target = OpenTarget<ByteSource>(program, request);
    if (!target)
        return CommandResult::stopped();
    const InputInUse inUse(program, *target->input.identity());
    CommandResult result;
    bool failed = false;
    ReadGraphicPatch(Text(target->input), program.settings.numberedNames(), [&](const RecoveredFile& file) {
        // This callback returns nothing and cannot stop the reader, so after a failed write the
        // remaining files are passed over here.
        if (failed)
            return;
        // A refused block costs only itself: the notice names it, and the blocks after it are
        // still extracted.
        if (file.refusal)
            program.showMessage(
                *file.refusal + ", " + program.text("str_BlkSkip") + "!" + CR + file.title, {}, MessageTone::Notice);
        else
            failed = !WriteOutput(program, *target, file.fileName, file.bytes, result);
    });
    if (failed)
        return std::move(result).endedAs(Outcome::Stopped);
    program.showSuccess();
    return result;
}

CommandResult AskExtractFromGPN(Program& program)
{
    Outcome outcome = Outcome::Completed;
    const auto request = AskForRequest(program, { program.fileFilter("str_FltGpn", "*.gpn") }, outcome);
    return request ? ExtractFromGPN(program, *request) : CommandResult::of(outcome);
}

CommandResult ExtractFromGPN(Program& program, const ExtractionRequest& request)
{
    const auto target = OpenTarget<ByteSource>(program, request);
    if (!target)
        return CommandResult::stopped();
    const InputInUse inUse(program, *target->input.identity());
    // Text and view show the same bytes of the same source, so the offsets SplitGpn finds in the
    // view can cut the text directly, without copying.
    const std::string_view gpn = Text(target->input);
    CommandResult result;
    bool failed = false;
    SplitGpn(target->input.view(), program.settings.numberedNames(), [&](const GpnPicture& picture) {
        // Without this test a later picture that succeeds would set failed back to false and hide
        // the earlier failure.
        if (!failed)
            failed = !WriteOutput(program, *target, picture.fileName,
                gpn.substr(static_cast<std::size_t>(picture.offset), static_cast<std::size_t>(picture.length)), result);
    });
    if (failed)
        return std::move(result).endedAs(Outcome::Stopped);
    program.showSuccess();
    return result;
}

} // namespace pictavo
