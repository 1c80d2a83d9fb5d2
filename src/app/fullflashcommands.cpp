#include "app/fullflashcommands.h"

#include "app/recentfiles.h"
#include "app/replacementcommands.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr char CR = '\r';

void SetInformationText(Program& program, std::string text)
{
    program.controls.setCaption("FFinfol", std::move(text));
}

void SetFullflashMenusEnabled(Program& program, bool enabled)
{
    program.controls.setEnabled("mnu_FileClose", enabled);
    program.controls.setEnabled("mnu_FullFlash", enabled);
}

// What opening and closing both forget of the open fullflash.
void ForgetOpenFullflash(Program& program)
{
    SetInformationText(program, {});
    program.flash.identity.newSGold = false;
    program.flash.file.reset();
    program.flash.freeSpacePosition = kSGoldFreeSpaceStart;
}

void ResetForOpen(Program& program)
{
    ForgetOpenFullflash(program);
    SetSavePatchEnabled(program, false);
    program.flash.pngPatchPending = false;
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
    auto file = ByteSource::openFile(TextPath(path));
    if (!file) {
        CloseFullflash(program);
        program.showMissingFile(path);
        return CommandResult::stopped();
    }
    if (file->size() < kIdentityBlockEnd) {
        CloseFullflash(program);
        program.showMessage("Not a fullflash!");
        return CommandResult::stopped();
    }
    program.flash.file = std::move(file);
    program.flash.identity = IdentifyFullflash(*program.flash.file);
    SetInformationText(program, InformationText(program.flash.identity, program.catalogue));
    ReadPictureList(program);
    if (program.flash.identity.newSGold)
        program.flash.freeSpacePosition = kNewSGoldFreeSpaceStart;
    AddRecentFile(program, path);
    SetFullflashMenusEnabled(program, true);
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
    ForgetOpenFullflash(program);
    SetFullflashMenusEnabled(program, false);
    program.rows.clear();
    program.selectedRow = -1;
    program.notify(Change::List);
    program.notify(Change::Controls);
}

} // namespace pictavo
