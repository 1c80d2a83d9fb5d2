#include "app/settingscommands.h"

#include "app/configuration.h"
#include "app/programpaths.h"
#include "foundations/pathtext.h"

namespace pictavo {

namespace {
constexpr ControlId kApply = ControlId::SettingsApply;
constexpr ControlId kValueControls[] = { ControlId::ConverterPath, ControlId::LanguageName,
    ControlId::TransparencySetting, ControlId::CompressGpfSetting, ControlId::DefaultGpf2Setting,
    ControlId::ZeroFilenameSetting, ControlId::HexFilenameSetting };

void EnableApply(Program& program, bool enabled)
{
    program.controls.setEnabled(kApply, enabled);
    program.notify(Change::Controls);
}

FileDialogRequest LanguageFileRequest(const Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { { "Pictavo Language File (*.lng)", "*.lng" } };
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
    request.filters = { { "nConvert File (nconvert.exe)", "nconvert.exe" } };
    request.defaultExtension = "exe";
#else
    request.filters = { { "nConvert File (nconvert)", "nconvert;nconvert.exe" } };
#endif
    return request;
}
} // namespace

void OpenSettingsDialog(Program& program)
{
    ReadConfiguration(program);
    EnableApply(program, false);
}

void SetSettingsCheck(Program& program, ControlId control, bool checked)
{
    program.controls.setChecked(control, checked);
    EnableApply(program, true);
}

void SetSettingsText(Program& program, ControlId control, const std::string& text)
{
    program.controls.setCaption(control, text);
    EnableApply(program, true);
}

void SettingsApply(Program& program)
{
    WriteConfiguration(program);
    ReadConfiguration(program);
    EnableApply(program, false);
}

void SettingsOK(Program& program)
{
    SettingsApply(program);
    CloseSettingsDialog(program);
}

void CloseSettingsDialog(Program& program)
{
    const Controls builtIn;
    for (const ControlId control : kValueControls)
        program.controls[control] = builtIn.get(control);
    program.controls[kApply] = builtIn.get(kApply);
    program.notify(Change::Controls);
}

CommandResult BrowseLanguageFile(Program& program)
{
    const ExistingFileAnswer answer
        = program.askForExistingFile(LanguageFileRequest(program), Program::FileDialog::Save);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    const std::string name = PathText(TextPath(answer.path).stem());
    program.settings.language = name;
    SetSettingsText(program, ControlId::LanguageName, name);
    return CommandResult::completed();
}

CommandResult BrowseNconvert(Program& program)
{
    const ExistingFileAnswer answer = program.askForExistingFile(NconvertRequest(program), Program::FileDialog::Save);
    if (answer.chosen())
        SetSettingsText(program, ControlId::ConverterPath, answer.path);
    return CommandResult::of(answer.outcome);
}

} // namespace pictavo
