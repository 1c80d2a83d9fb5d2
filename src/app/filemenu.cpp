/*
 * Takes a file from the open dialog, the recent list or a caller to the right loader, and shows
 * the about text and the user guide. FileOpen hands its answer to OpenChosenFile, which picks the
 * loader by PictureKindOf. Fullflashes from there and from the recent list meet in
 * OpenFullflashOfferingPatches, which settles pending changes, opens, then offers the remembered
 * patches. A result is cancelled when the person backs out and stopped when the file cannot be
 * used.
 */
#include "app/filemenu.h"

// std
#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

#include "app/fullflashcommands.h"
#include "app/installedpatches.h"
#include "app/pendingchanges.h"
#include "app/pictureendings.h"
#include "app/picturesloader.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "foundations/bytesource.h"
#include "foundations/dialoganswer.h"
#include "foundations/fileinfo.h"
#include "foundations/outputfolder.h"
#include "foundations/pathtext.h"
#include "foundations/textencoding.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';
const char* const kReadMeName = "ReadMe.txt";
const char* const kHomePage = "https://github.com/pictavo/pictavo";

FileDialogRequest OpenRequest(const Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    // The filters only narrow what the dialog lists; OpenChosenFile judges the answer by its
    // ending again.
    request.filters = {
        program.fileFilter("str_FltBin", "*.bin"),
        program.fileFilter("str_FltPic", "*.gpf;*.gpf2;*.bmp;*.gif;*.jpg;*.png"),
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

namespace {
CommandResult OpenFullflashOfferingPatches(Program& program, const std::string& path)
{
    // This has to come first: OpenFullflash begins by dropping marks and pending changes without
    // asking.
    if (!MayLeavePendingChanges(program))
        return CommandResult::cancelled();
    CommandResult opened = OpenFullflash(program, path);
    if (!opened.isCompleted())
        return opened;
    CommandResult installed = OfferRememberedPatches(program);
    // Declining the remembered patches still leaves the fullflash open.
    return installed.outcome == Outcome::Cancelled ? opened : installed;
}
} // namespace

CommandResult OpenChosenFile(Program& program, const std::string& name)
{
    const std::string path = TrimDialogAnswer(name);
    if (path.empty())
        return CommandResult::cancelled();
    // Tested before the ending, so a missing file gets its message even when its ending would open
    // nothing.
    if (FileMissing(TextPath(path))) {
        program.showMissingFile(path);
        return CommandResult::stopped();
    }
    const std::optional<PictureFileKind> kind = PictureKindOf(path, EndingUse::FileOpen);
    if (kind == PictureFileKind::Fullflash)
        return OpenFullflashOfferingPatches(program, path);
    if (kind == PictureFileKind::Gpf)
        return ResultOf(LoadGPFfile(program, path));
    if (kind == PictureFileKind::Outside)
        return PicturesLoader(program, path);
    // An ending without a kind matches none of the tests above and ends here without a message.
    return CommandResult::stopped();
}

void FileClose(Program& program)
{
    // CloseFullflash forgets the marks of replaced pictures, so the question must be answered
    // before it runs.
    if (!MayLeavePendingChanges(program))
        return;
    CloseFullflash(program);
    ClearShownPicture(program);
}

CommandResult OpenRecentFile(Program& program, int index)
{
    const std::optional<std::string>& entry = program.settings.recentFiles.entry(index);
    // The tests run left to right, so an unset entry is never dereferenced.
    if (!entry || entry->empty() || FileMissing(TextPath(*entry)))
        return CommandResult::stopped();
    const std::string path = *entry; // the entry changes while the file opens
    // A recent file is opened as a fullflash whatever its ending; PictureKindOf is not asked.
    return OpenFullflashOfferingPatches(program, path);
}

std::string AboutText(const Catalogue& catalogue)
{
    // Starting from a std::string makes each + join text; a bare literal plus CR would be pointer
    // arithmetic.
    return std::string("Pictavo ") + PICTAVO_VERSION + CR + catalogue.text("str_AbtTxt") + "." + CR + kHomePage + CR
        + CR + catalogue.text("str_Licence") + "." + CR + CR + catalogue.text("str_tnx") + ":" + CR
        + catalogue.text("str_TnxWho") + ".";
}

void ShowAbout(Program& program)
{
    program.showMessage(AboutText(program.catalogue), PlainCaption(program.controls.caption(ControlId::HelpAbout)),
        MessageTone::Notice);
}

std::optional<std::filesystem::path> ReadMeFile(const Program& program)
{
    std::vector<std::string> names;
    // The setting becomes part of a file name, so it is used only when IsPlainFileName accepts it.
    // "Russian" gives "ReadMe.Russian.txt"; a refused setting leaves just ReadMe.txt to look for.
    if (IsPlainFileName(program.settings.language))
        names.push_back("ReadMe." + program.settings.language + ".txt");
    names.emplace_back(kReadMeName);
    // The order of the names decides: ReadMe.txt is looked for only after no folder was found
    // holding the guide in the chosen language.
    for (const std::string& name : names)
        if (const auto folder = FolderHolding(program.paths, name))
            return *folder / name;
    return std::nullopt;
}

// Shown inside the program: a desktop's text viewer may be missing, or report
// that it started when it did not.
CommandResult ShowReadMe(Program& program)
{
    const std::optional<std::filesystem::path> readMe = ReadMeFile(program);
    if (!readMe) {
        program.showMissingFile(PathText(program.paths.programFolder / kReadMeName));
        return CommandResult::stopped();
    }
    const std::optional<ByteSource> file = ByteSource::openFile(*readMe);
    // A guide that was found can still fail to open, which gets its own message.
    if (!file) {
        program.showMessage(CantReadMessage(program.catalogue, PathText(*readMe)));
        return CommandResult::stopped();
    }
    // The view borrows the bytes of file, which must outlive the conversion below; the length goes
    // along because the bytes need not end in a zero.
    const std::span<const std::uint8_t> bytes = file->view();
    program.prompter.report(SystemTextToUtf8({ reinterpret_cast<const char*>(bytes.data()), bytes.size() }),
        PlainCaption(program.controls.caption(ControlId::HelpReadMe)), MessageTone::Notice);
    return CommandResult::completed();
}

} // namespace pictavo
