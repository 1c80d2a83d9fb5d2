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

// The input and the output folder the person chose; nullopt when the command
// ends at a dialog or at the missing-file message.
struct ExtractionTarget {
    ByteSource input;
    OutputFolder folder;
};

std::optional<ExtractionTarget> AskForTarget(Program& program, std::vector<FileFilter> filters)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = std::move(filters);
    const auto path = program.askForExistingFile(request);
    if (!path)
        return std::nullopt;
    const std::string folder = BrowseForFolder(program.prompter, program.folderDialogTitle(), kFolderDialogFlags);
    if (folder.empty())
        return std::nullopt;
    std::optional<ByteSource> input = ByteSource::openFile(TextPath(*path));
    if (!input) {
        program.showMissingFile(*path);
        return std::nullopt;
    }
    return ExtractionTarget { std::move(*input), OutputFolder(TextPath(WithTrailingSeparator(folder))) };
}

// Asks the overwrite question when the file exists; a declined or failed
// write leaves the file out of the list.
void WriteOutput(Program& program, const OutputFolder& folder, const std::string& name, std::string_view bytes,
    std::vector<std::filesystem::path>& written)
{
    const std::optional<std::filesystem::path> file = folder.fileNamed(name);
    if (!file || !program.confirmOverwrite(*file))
        return;
    if (folder.writeNewFile(*file, bytes))
        written.push_back(*file);
}

std::string_view Text(const ByteSource& source)
{
    const auto bytes = source.view();
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}
} // namespace

std::vector<std::filesystem::path> ExtractEmbeddedFiles(Program& program, EmbeddedKind kind)
{
    const std::optional<ExtractionTarget> target
        = AskForTarget(program, { { "FullFlash files (*.bin)", "*.bin" }, { "All files (*.*)", "*.*" } });
    if (!target)
        return {};
    const EmbeddedKindInfo& info = KindInfo(kind);
    const std::string_view input = Text(target->input);
    std::vector<std::filesystem::path> written;
    const ScanCallbacks callbacks {
        [&](const EmbeddedFile& file) {
            WriteOutput(program, target->folder, EmbeddedFileName(file, info),
                input.substr(static_cast<std::size_t>(file.offset), static_cast<std::size_t>(file.length)), written);
        },
        [&program](int percent) { program.setProgress(percent); }
    };
    ScanEmbeddedFiles(target->input.view(), info, callbacks);
    program.showMessage(SuccessMessage(program.catalogue), std::to_string(written.size()), MessageTone::Success);
    return written;
}

std::vector<std::filesystem::path> ExtractFromGraphPatch(Program& program)
{
    const std::optional<ExtractionTarget> target = AskForTarget(program, { { "ViKlay Patch File (*.vkp)", "*.vkp" } });
    if (!target)
        return {};
    std::vector<std::filesystem::path> written;
    ReadGraphicPatch(Text(target->input), program.settings, [&](const RecoveredFile& file) {
        if (file.refusal)
            program.showMessage(*file.refusal + ", block skipped!" + CR + file.title, {}, MessageTone::Notice);
        else
            WriteOutput(program, target->folder, file.fileName, file.bytes, written);
    });
    program.showSuccess();
    return written;
}

std::vector<std::filesystem::path> ExtractFromGPN(Program& program)
{
    const std::optional<ExtractionTarget> target = AskForTarget(program, { { "Graphic Patch N (*.gpn)", "*.gpn" } });
    if (!target)
        return {};
    const std::string_view gpn = Text(target->input);
    std::vector<std::filesystem::path> written;
    SplitGpn(target->input.view(), program.settings, [&](const GpnPicture& picture) {
        WriteOutput(program, target->folder, picture.fileName,
            gpn.substr(static_cast<std::size_t>(picture.offset), static_cast<std::size_t>(picture.length)), written);
    });
    program.showSuccess();
    return written;
}

} // namespace pictavo
