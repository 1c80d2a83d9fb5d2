/*
 * Moves the program between no fullflash, an open one and a patched state shown in its place,
 * keeping flash state, picture list, selection and information text in step. OpenFullflash clears
 * the old state, identifies the new file and reads its picture table. ShowInstalledPatches and
 * RemoveInstalledPatches both go through ShowState, which swaps the flash state and reads the
 * table again but keeps the marks. Meanwhile the opened state waits in program.installed. Opening
 * and closing drop marks without asking, so callers settle pending changes first.
 */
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
    // Set back together with the free space position below, which OpenFullflash derives from this
    // flag.
    program.flash.identity.newSGold = false;
    program.flash.file.reset();
    program.flash.path.clear();
    program.flash.freeSpacePosition = kSGoldFreeSpaceStart;
}

// Leaves the rows and the selection alone: ReadPictureList replaces them when the open succeeds,
// CloseFullflash clears them when it stops.
void ResetForOpen(Program& program)
{
    program.installed.reset();
    program.comparison.reset();
    ForgetOpenFullflash(program);
    program.replacements.forgetPendingChanges();
    program.replacements.forgetMarks();
    program.history.clear();
}

// Needs an open file and its identity, which gives the table's offset. The selection is dropped
// because row numbers belong to the list being replaced; RereadKeepingMarks puts it back.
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
    // The doubled CR leaves a blank line between the language pack and the platform.
    return catalogue.text("str_mModel") + ": " + identity.model + CR + catalogue.text("str_firmW") + ": "
        + identity.firmware + CR + catalogue.text("str_lngPa") + ": " + identity.languagePack + CR + CR
        + catalogue.text("str_platf") + ": " + identity.platform + CR + catalogue.text("str_manuf") + ": "
        + identity.manufacturer;
}

CommandResult OpenFullflash(Program& program, const std::string& path)
{
    // The path passed in must not be program.flash.path itself, which is emptied here before path
    // is used.
    ResetForOpen(program);
    InputStatus status = InputStatus::Readable;
    auto file = ByteSource::open(TextPath(path), status);
    if (!file) {
        CloseFullflash(program);
        // Any failure other than lack of memory is reported as a missing file.
        if (status == InputStatus::NoMemory)
            program.showMessage(NoMemoryMessage(program.catalogue, path));
        else
            program.showMissingFile(path);
        return CommandResult::stopped();
    }
    // Checked before the file enters program.flash, so a refused one never counts as open. A file
    // of exactly kIdentityBlockEnd bytes passes.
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
    // ResetForOpen left the position at kSGoldFreeSpaceStart, so only a new SGold fullflash needs
    // it changed.
    if (program.flash.identity.newSGold)
        program.flash.freeSpacePosition = kNewSGoldFreeSpaceStart;
    // Reached only after a successful open, so a refused file is not added here.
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

// Also the way out of a failed open, so it must work with nothing open. The picture on screen is
// left alone; FileClose clears it with a call of its own.
void CloseFullflash(Program& program)
{
    program.installed.reset();
    program.comparison.reset();
    ForgetOpenFullflash(program);
    program.rows.clear();
    program.replacements.forgetMarks();
    program.selectedRow = -1;
    program.history.clear();
    program.notify(Change::List);
    program.notify(Change::Controls);
}

void ClearShownPicture(Program& program)
{
    // Buffer and description are emptied before DrawPicture, so that it draws the cleared state.
    program.picture = PictureBuffer {};
    program.shown.reset();
    program.notify(Change::Controls);
    DrawPicture(program);
}

namespace {
// The marks of the replaced pictures are the person's work, not the table's:
// they stand over whichever state is shown.
void RereadKeepingMarks(Program& program)
{
    // Saved first because ReadPictureList sets the selection to -1. If row 120 was selected and
    // the new table has no such row, the selection stays at -1.
    const int selected = program.selectedRow;
    ReadPictureList(program);
    program.replacements.keepMarks(program.replacements.marks(), static_cast<int>(program.rows.size()));
    program.selectedRow = program.row(selected) != nullptr ? selected : -1;
    // ReadPictureList has announced the list with no selection, so it is announced again with
    // marks and selection restored.
    program.notify(Change::List);
}

// A selection that survived the reread wins. Otherwise the first changed row present in the list
// is taken: with changed rows 3 and 7 and no row 3, row 7 is shown. Without installed patches no
// row is chosen, and the picture is cleared if none is selected.
void ShowSelectedOrFirstChangedRow(Program& program)
{
    if (program.selected() == nullptr && program.installed) {
        const std::vector<int>& changed = program.installed->changedRows;
        const auto shown
            = std::find_if(changed.begin(), changed.end(), [&program](int row) { return program.row(row) != nullptr; });
        if (shown != changed.end())
            program.selectedRow = *shown;
    }
    program.notify(Change::Selection);
    if (program.selected() != nullptr) {
        // A picture that cannot be shown has said so in a message.
        static_cast<void>(ShowSelectedPicture(program, RowMessages::Held));
        return;
    }
    ClearShownPicture(program);
}

// A comparison holds the other fullflash against the state shown before.
void ShowState(Program& program, FullflashState state)
{
    program.comparison.reset();
    program.flash = std::move(state);
    // Patches may alter the identity bytes, so they are read again from the new file. This must
    // precede the text and the table, which both depend on the identity.
    program.flash.identity = IdentifyFullflash(*program.flash.file);
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    RereadKeepingMarks(program);
    program.notify(Change::Controls);
    ShowSelectedOrFirstChangedRow(program);
}
} // namespace

void ShowInstalledPatches(Program& program, ByteSource state, InstalledPatches patches)
{
    // With patches already shown, program.flash is their patched state, so the fullflash beneath
    // is taken instead. Installing B over A therefore keeps the plain fullflash as opened, not A's
    // result.
    FullflashState opened = program.installed ? program.installed->opened : program.flash;
    // The copy carries over the path and the free space position; only the file differs.
    FullflashState shown = opened;
    shown.file = std::move(state);
    patches.opened = std::move(opened);
    // Set before ShowState, which looks up the first changed row through program.installed.
    program.installed = std::move(patches);
    ShowState(program, std::move(shown));
}

void RemoveInstalledPatches(Program& program)
{
    if (!program.installed)
        return;
    // Moved out before the reset destroys it. With program.installed already empty, ShowState
    // picks no changed row.
    FullflashState opened = std::move(program.installed->opened);
    program.installed.reset();
    ShowState(program, std::move(opened));
}

bool ChangedByInstalledPatches(const Program& program, int row)
{
    // The binary search needs changedRows in ascending order, which whoever fills InstalledPatches
    // must keep.
    return program.installed
        && std::binary_search(program.installed->changedRows.begin(), program.installed->changedRows.end(), row);
}

bool HasPendingChanges(const Program& program)
{
    return program.replacements.pngPending() || program.replacements.anyMarked();
}

std::string WindowTitle(const Program& program)
{
    const std::string& caption = program.controls.caption(ControlId::MainWindow);
    const std::string& path = program.installed ? program.installed->opened.path : program.flash.path;
    // ForgetOpenFullflash empties the path, so an empty one means no fullflash is open.
    if (path.empty())
        return caption;
    std::string title = PathText(TextPath(path).filename()) + "[*]";
    if (program.installed)
        title += " + " + std::to_string(program.installed->paths.size()) + " " + program.text("str_Patches");
    return title + " \u2014 " + caption;
}

} // namespace pictavo
