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
constexpr int kFolderDialogFlags = 65;

// The input and the output folder the person chose; without them, how the
// command ended at a dialog or at the missing-file message.
struct ExtractionTarget {
    std::optional<ByteSource> input;
    std::optional<OutputFolder> folder;
    Outcome outcome = Outcome::Completed;
};

ExtractionTarget AskForTarget(Program& program, std::vector<FileFilter> filters)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = std::move(filters);
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return { std::nullopt, std::nullopt, answer.outcome };
    const std::string folder = BrowseForFolder(program.prompter, program.folderDialogTitle(), kFolderDialogFlags);
    if (folder.empty())
        return { std::nullopt, std::nullopt, Outcome::Cancelled };
    std::optional<ByteSource> input = ByteSource::openFile(TextPath(answer.path));
    if (!input) {
        program.showMissingFile(answer.path);
        return { std::nullopt, std::nullopt, Outcome::Stopped };
    }
    return { std::move(input), OutputFolder(TextPath(WithTrailingSeparator(folder))), Outcome::Completed };
}

// Asks the overwrite question when the file exists; a declined or failed
// write leaves the file out of the list.
void WriteOutput(Program& program, const OutputFolder& folder, const std::string& name, std::string_view bytes,
    CommandResult& result)
{
    const std::optional<std::filesystem::path> file = folder.fileNamed(name);
    if (!file)
        return;
    if (!program.confirmOverwrite(*file)) {
        result.skippedFiles.push_back(*file);
        return;
    }
    if (folder.writeNewFile(*file, bytes))
        result.written.push_back(*file);
}

std::string_view Text(const ByteSource& source)
{
    const auto bytes = source.view();
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}
} // namespace

CommandResult ExtractEmbeddedFiles(Program& program, EmbeddedKind kind)
{
    const ExtractionTarget target
        = AskForTarget(program, { { "FullFlash files (*.bin)", "*.bin" }, { "All files (*.*)", "*.*" } });
    if (target.outcome != Outcome::Completed)
        return CommandResult::of(target.outcome);
    const EmbeddedKindInfo& info = KindInfo(kind);
    const std::string_view input = Text(*target.input);
    CommandResult result;
    const ScanCallbacks callbacks {
        [&](const EmbeddedFile& file) {
            WriteOutput(program, *target.folder, EmbeddedFileName(file, info),
                input.substr(static_cast<std::size_t>(file.offset), static_cast<std::size_t>(file.length)), result);
        },
        [&program](int percent) { program.setProgress(percent); }
    };
    ScanEmbeddedFiles(target.input->view(), info, callbacks);
    program.showMessage(SuccessMessage(program.catalogue), std::to_string(result.written.size()), MessageTone::Success);
    return result;
}

CommandResult ExtractFromGraphPatch(Program& program)
{
    const ExtractionTarget target = AskForTarget(program, { { "ViKlay Patch File (*.vkp)", "*.vkp" } });
    if (target.outcome != Outcome::Completed)
        return CommandResult::of(target.outcome);
    CommandResult result;
    ReadGraphicPatch(Text(*target.input), program.settings.numberedNames(), [&](const RecoveredFile& file) {
        if (file.refusal)
            program.showMessage(*file.refusal + ", block skipped!" + CR + file.title, {}, MessageTone::Notice);
        else
            WriteOutput(program, *target.folder, file.fileName, file.bytes, result);
    });
    program.showSuccess();
    return result;
}

CommandResult ExtractFromGPN(Program& program)
{
    const ExtractionTarget target = AskForTarget(program, { { "Graphic Patch N (*.gpn)", "*.gpn" } });
    if (target.outcome != Outcome::Completed)
        return CommandResult::of(target.outcome);
    const std::string_view gpn = Text(*target.input);
    CommandResult result;
    SplitGpn(target.input->view(), program.settings.numberedNames(), [&](const GpnPicture& picture) {
        WriteOutput(program, *target.folder, picture.fileName,
            gpn.substr(static_cast<std::size_t>(picture.offset), static_cast<std::size_t>(picture.length)), result);
    });
    program.showSuccess();
    return result;
}

} // namespace pictavo
