#include "app/filemenu.h"

// std
#include <algorithm>
#include <cctype>

#include "app/fullflashcommands.h"
#include "app/pictureendings.h"
#include "app/picturesloader.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';
const char* const kReadMeName = "ReadMe.txt";

FileDialogRequest OpenRequest(const Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = {
        { "FullFlash files (*.bin)", "*.bin" },
        { "Graphic files (*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png)", "*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png" },
    };
    return request;
}

} // namespace

CommandResult FileOpen(Program& program)
{
    const std::string answer = program.prompter.openFile(OpenRequest(program));
    if (answer.empty())
        return CommandResult::cancelled();
    return OpenChosenFile(program, answer);
}

CommandResult OpenChosenFile(Program& program, const std::string& name)
{
    const std::string path = TrimDialogAnswer(name);
    if (path.empty())
        return CommandResult::cancelled();
    if (FileMissing(TextPath(path))) {
        program.showMissingFile(path);
        return CommandResult::stopped();
    }
    EndPreview(program);
    const std::optional<PictureFileKind> kind = PictureKindOf(path, EndingUse::FileOpen);
    if (kind == PictureFileKind::Fullflash)
        return OpenFullflash(program, path);
    if (kind == PictureFileKind::Gpf)
        return ResultOf(LoadGPFfile(program, path));
    if (kind == PictureFileKind::Outside)
        return PicturesLoader(program, path);
    return CommandResult::stopped();
}

void FileClose(Program& program)
{
    if (program.preview)
        EndPreview(program);
    else
        CloseFullflash(program);
}

CommandResult OpenRecentFile(Program& program, int index)
{
    const std::optional<std::string>& entry = program.settings.recentFiles.entry(index);
    if (!entry || entry->empty() || FileMissing(TextPath(*entry)))
        return CommandResult::stopped();
    const std::string path = *entry; // the entry changes while the file opens
    return OpenFullflash(program, path);
}

std::string AboutText(const Catalogue& catalogue)
{
    return std::string("Pictavo by the Pictavo developers") + CR + "https://pictavo.example.org" + CR + CR
        + catalogue.text("str_tnx") + ":" + CR + "https://forum.pictavo.example.org" + CR + CR
        + "https://siemens-modding.example.net" + CR + "https://sgold-patches.example.com";
}

void ShowAbout(Program& program)
{
    program.showMessage(AboutText(program.catalogue), PlainCaption(program.controls.caption(ControlId::HelpAbout)),
        MessageTone::Notice);
}

std::optional<std::filesystem::path> ReadMeFile(const Program& program)
{
    if (const auto folder = FolderHolding(program.paths, kReadMeName))
        return *folder / kReadMeName;
    return std::nullopt;
}

CommandResult ShowReadMe(Program& program)
{
    const std::optional<std::filesystem::path> readMe = ReadMeFile(program);
    if (!readMe) {
        program.showMissingFile(PathText(program.paths.programFolder / kReadMeName));
        return CommandResult::stopped();
    }
    // A desktop without a viewer for text files opens nothing; the person
    // then at least learns where the file is.
    if (!program.prompter.showDocument(PathText(*readMe)))
        program.showMessage(
            PathText(*readMe), PlainCaption(program.controls.caption(ControlId::HelpReadMe)), MessageTone::Notice);
    return CommandResult::completed();
}

} // namespace pictavo
