/*
 * Runs the settings dialog on a draft kept beside the real settings. Opening it fills the draft,
 * edits change the draft and tell the controls, and SettingsApply copies it into the settings,
 * writes the configuration and puts the settings to use. The draft exists only while the dialog is
 * open, so edits and SettingsApply do nothing without one.
 */
#include "app/settingscommands.h"

#include "app/configuration.h"
#include "app/programpaths.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
// The draft must exist: both setters check for it before they call this.
void Changed(Program& program)
{
    program.settingsDraft->changed = true;
    program.notify(Change::Controls);
}

FileDialogRequest LanguageFileRequest(const Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltLng", "*.lng") };
    request.defaultExtension = "lng";
    // An installed program keeps its language files apart from the program
    // file: start where the current one was found.
    request.startFolder = PathText(LanguageFileFolder(program).value_or(program.paths.programFolder));
    return request;
}

FileDialogRequest NconvertRequest(const Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
#ifdef _WIN32
    request.filters = { program.fileFilter("str_FltNcv", "nconvert.exe") };
    request.defaultExtension = "exe";
#else
    request.filters = { program.fileFilter("str_FltNcv", "nconvert;nconvert.exe", "nconvert") };
#endif
    return request;
}
} // namespace

void OpenSettingsDialog(Program& program)
{
    // Read before the draft is made, so the boxes start from the configuration as just read.
    ReadConfiguration(program);
    program.settingsDraft = DraftOf(program.settings);
    program.notify(Change::Controls);
}

// The member pointer names the box to change, so one function serves every check box of the draft.
void SetSettingsCheck(Program& program, bool SettingsDraft::*box, bool checked)
{
    if (!program.settingsDraft)
        return;
    (*program.settingsDraft).*box = checked;
    Changed(program);
}

void SetSettingsText(Program& program, std::string SettingsDraft::*text, const std::string& value)
{
    if (!program.settingsDraft)
        return;
    (*program.settingsDraft).*text = value;
    Changed(program);
}

void SettingsApply(Program& program)
{
    if (!program.settingsDraft)
        return;
    // The draft must reach the settings before they are written, and the new draft is taken from
    // them afterwards.
    ApplyDraft(*program.settingsDraft, program.settings);
    WriteConfiguration(program);
    // The boxes show what now holds, the language box the language in use.
    program.settingsDraft = DraftOf(program.settings);
    UseSettings(program);
}

void SettingsOK(Program& program)
{
    // Applied before closing, because closing drops the draft and any edits still in it.
    SettingsApply(program);
    CloseSettingsDialog(program);
}

void CloseSettingsDialog(Program& program)
{
    // Edits not applied by now are lost, which is what makes this the way to cancel as well.
    program.settingsDraft.reset();
    program.notify(Change::Controls);
}

CommandResult BrowseLanguageFile(Program& program)
{
    const ExistingFileAnswer answer
        = program.askForExistingFile(LanguageFileRequest(program), Program::FileDialog::Save);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    // Only the name without folder and ending is kept: a file "abc.lng" gives "abc".
    const std::string name = PathText(TextPath(answer.path).stem());
    // The name goes into the settings at once, not only into the draft, so it does not wait for
    // SettingsApply.
    program.settings.language = name;
    SetSettingsText(program, &SettingsDraft::languageName, name);
    return CommandResult::completed();
}

CommandResult BrowseNconvert(Program& program)
{
    const ExistingFileAnswer answer = program.askForExistingFile(NconvertRequest(program), Program::FileDialog::Save);
    // A dismissed dialog leaves the draft's path as it was, and its outcome is passed on.
    if (answer.chosen())
        SetSettingsText(program, &SettingsDraft::nConvert, answer.path);
    return CommandResult::of(answer.outcome);
}

} // namespace pictavo
