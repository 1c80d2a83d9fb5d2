#include "app/fullflashcommands.h"

// std
#include <algorithm>

#include "app/pictureview.h"
#include "app/recentfiles.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

void SetInformationText(Program& program, std::string text)
{
    program.controls.setCaption(ControlId::FullflashInfo, std::move(text));
}

// What opening and closing both forget of the open fullflash.
void ForgetOpenFullflash(Program& program)
{
    SetInformationText(program, {});
    program.flash.identity.newSGold = false;
    program.flash.file.reset();
    program.flash.path.clear();
    program.flash.freeSpacePosition = kSGoldFreeSpaceStart;
}

void ResetForOpen(Program& program)
{
    program.preview.reset();
    ForgetOpenFullflash(program);
    program.replacements.forgetPendingChanges();
}

void ReadPictureList(Program& program)
{
    const FullflashState& flash = program.flash;
    PitContents contents = ReadPIT(*flash.file, flash.identity.pitOffset, flash.layout(),
        [&program](int percent) { program.setProgress(percent); });
    program.rows = std::move(contents.rows);
    program.selectedRow = -1;
    program.flash.picnum = contents.picnum;
    program.notify(Change::List);
}
} // namespace

std::string InformationText(const FullflashIdentity& identity, const Catalogue& catalogue)
{
    return catalogue.text("str_mModel") + ": " + identity.model + CR + catalogue.text("str_firmW") + ": "
        + identity.firmware + CR + catalogue.text("str_lngPa") + ": " + identity.languagePack + CR + CR
        + catalogue.text("str_platf") + ": " + identity.platform + CR + catalogue.text("str_manuf") + ": "
        + identity.manufacturer;
}

CommandResult OpenFullflash(Program& program, const std::string& path)
{
    ResetForOpen(program);
    InputStatus status = InputStatus::Readable;
    auto file = ByteSource::open(TextPath(path), status);
    if (!file) {
        CloseFullflash(program);
        if (status == InputStatus::NoMemory)
            program.showMessage(NoMemoryMessage(program.catalogue, path));
        else
            program.showMissingFile(path);
        return CommandResult::stopped();
    }
    if (file->size() < kIdentityBlockEnd) {
        CloseFullflash(program);
        program.showMessage(program.text("str_NotFF") + "!");
        return CommandResult::stopped();
    }
    program.flash.file = std::move(file);
    program.flash.path = path;
    program.flash.identity = IdentifyFullflash(*program.flash.file);
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    // Any file opens; the person learns when it is hardly what they meant.
    if (!HoldsPhoneIdentity(program.flash.identity))
        program.prompter.status(program.text("str_NoIdent"));
    ReadPictureList(program);
    if (program.flash.identity.newSGold)
        program.flash.freeSpacePosition = kNewSGoldFreeSpaceStart;
    AddRecentFile(program, path);
    program.notify(Change::Controls);
    return CommandResult::completed();
}

void RelabelInformationText(Program& program)
{
    if (!program.flash.isOpen())
        return;
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    program.notify(Change::Controls);
}

void CloseFullflash(Program& program)
{
    program.preview.reset();
    ForgetOpenFullflash(program);
    program.rows.clear();
    program.selectedRow = -1;
    program.notify(Change::List);
    program.notify(Change::Controls);
}

namespace {
PatchPreview PreviewOver(const Program& program)
{
    return { program.flash, program.rows, program.selectedRow, {}, {} };
}

void SelectFirstChangedRow(Program& program)
{
    const std::vector<int>& changed = program.preview->changedRows;
    const auto shown
        = std::find_if(changed.begin(), changed.end(), [&program](int row) { return program.row(row) != nullptr; });
    if (shown == changed.end())
        return;
    program.selectedRow = *shown;
    program.notify(Change::Selection);
    // A changed picture that cannot be shown has said so in a message.
    static_cast<void>(ShowSelectedPicture(program));
}
} // namespace

void ShowPreview(Program& program, ByteSource copy, std::string patchName, std::vector<int> changedRows)
{
    if (!program.preview)
        program.preview = PreviewOver(program);
    program.preview->patchName = std::move(patchName);
    program.preview->changedRows = std::move(changedRows);
    program.flash.file = std::move(copy);
    program.flash.identity = IdentifyFullflash(*program.flash.file);
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    ReadPictureList(program);
    program.notify(Change::Controls);
    SelectFirstChangedRow(program);
}

void EndPreview(Program& program)
{
    if (!program.preview)
        return;
    program.flash = program.preview->opened;
    program.rows = program.preview->rows;
    program.selectedRow = program.preview->selectedRow;
    program.preview.reset();
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    program.notify(Change::List);
    program.notify(Change::Controls);
    if (program.selected() != nullptr) {
        // A row that cannot be shown said so when it was selected.
        static_cast<void>(ShowSelectedPicture(program, RowMessages::Held));
        return;
    }
    ClearShownPicture(program);
}

void ClearShownPicture(Program& program)
{
    program.picture = PictureBuffer {};
    program.shown.reset();
    program.notify(Change::Controls);
    DrawPicture(program);
}

bool ChangedInPreview(const Program& program, int row)
{
    return program.preview
        && std::binary_search(program.preview->changedRows.begin(), program.preview->changedRows.end(), row);
}

bool HasPendingChanges(const Program& program)
{
    const std::vector<PictureRow>& rows = program.preview ? program.preview->rows : program.rows;
    return program.replacements.pngPending()
        || std::any_of(rows.begin(), rows.end(), [](const PictureRow& row) { return row.bold; });
}

std::string WindowTitle(const Program& program)
{
    const std::string& caption = program.controls.caption(ControlId::MainWindow);
    const std::string& path = program.preview ? program.preview->opened.path : program.flash.path;
    if (path.empty())
        return caption;
    std::string title = PathText(TextPath(path).filename()) + "[*]";
    if (program.preview)
        title += " + " + program.preview->patchName + " (" + program.text("str_Preview") + ")";
    return title + " \u2014 " + caption;
}

} // namespace pictavo
