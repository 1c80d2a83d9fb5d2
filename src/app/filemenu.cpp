#include "app/filemenu.h"

// std
#include <algorithm>
#include <cctype>

#include "app/fullflashcommands.h"
#include "app/picturesloader.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileio.h"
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

std::string LowerCaseEnding(const std::string& name)
{
    std::string ending = name.size() > 4 ? name.substr(name.size() - 4) : name;
    std::transform(ending.begin(), ending.end(), ending.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending;
}

bool IsOutsidePictureEnding(const std::string& ending)
{
    return ending == ".gif" || ending == ".bmp" || ending == ".jpg" || ending == ".png";
}

bool IsGpfEnding(const std::string& ending)
{
    return ending == "gpf2" || ending == ".gpf";
}

void FileOpen(Program& program)
{
    const std::string answer = program.prompter.openFile(OpenRequest(program));
    if (answer.empty())
        return;
    OpenChosenFile(program, answer);
}

void OpenChosenFile(Program& program, const std::string& name)
{
    const std::string path = TrimDialogAnswer(name);
    if (path.empty())
        return;
    if (FileMissing(TextPath(path))) {
        program.showMissingFile(path);
        return;
    }
    const std::string ending = LowerCaseEnding(path);
    if (ending == ".bin")
        OpenFullflash(program, path);
    else if (IsGpfEnding(ending))
        LoadGPFfile(program, path);
    else if (IsOutsidePictureEnding(ending))
        PicturesLoader(program, path);
}

void FileClose(Program& program)
{
    CloseFullflash(program);
}

void OpenRecentFile(Program& program, int index)
{
    const ControlState& entry = program.controls.get(RecentFileControl(index));
    if (!entry.visible || entry.caption.empty() || FileMissing(TextPath(entry.caption)))
        return;
    const std::string path = entry.caption; // the entry's caption changes while the file opens
    OpenFullflash(program, path);
}

std::string AboutText(const Catalogue& catalogue)
{
    return std::string("Pictavo by the Pictavo developers") + CR + "https://pictavo.example.org" + CR + CR
        + catalogue.text("str_tnx") + ":" + CR + "https://forum.pictavo.example.org" + CR + CR
        + "https://siemens-modding.example.net" + CR + "https://sgold-patches.example.com";
}

void ShowAbout(Program& program)
{
    program.showMessage(
        AboutText(program.catalogue), PlainCaption(program.controls.caption("mnu_Help_About")), MessageTone::Notice);
}

std::optional<std::filesystem::path> ReadMeFile(const Program& program)
{
    if (const auto folder = FolderHolding(program.paths, kReadMeName))
        return *folder / kReadMeName;
    return std::nullopt;
}

void ShowReadMe(Program& program)
{
    const std::optional<std::filesystem::path> readMe = ReadMeFile(program);
    if (!readMe) {
        program.showMissingFile(PathText(program.paths.programFolder / kReadMeName));
        return;
    }
    // A desktop without a viewer for text files opens nothing; the person
    // then at least learns where the file is.
    if (!program.prompter.showDocument(PathText(*readMe)))
        program.showMessage(
            PathText(*readMe), PlainCaption(program.controls.caption("mnu_Help_ReadMe")), MessageTone::Notice);
}

} // namespace pictavo
