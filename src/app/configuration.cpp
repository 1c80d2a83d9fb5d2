#include "app/configuration.h"

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/programpaths.h"
#include "foundations/fileinfo.h"
#include "settings/configfile.h"

namespace pictavo {

namespace {
const char* const kShippedLanguage = "English";

// A first run starts in English when the English file ships with the program;
// everything else keeps the dialogs' built-in state.
void CreateFirstRunFile(Program& program, const std::filesystem::path& path)
{
    Settings firstRun = program.settings;
    if (FolderHolding(program.paths, std::string(kShippedLanguage) + ".lng"))
        firstRun.language = kShippedLanguage;
    WriteConfigurationFile(path, firstRun);
}
} // namespace

namespace {
void UseLanguage(Program& program, bool transparencyChanged)
{
    program.notify(Change::Controls);
    ReadLanguage(program);
    RelabelInformationText(program);
    if (transparencyChanged)
        DrawPicture(program);
}

// True when the box changes.
bool SetTransparencyBox(Program& program)
{
    const bool changed = program.controls.checked(ControlId::TransparencyBox) != program.settings.transparency;
    program.controls.setChecked(ControlId::TransparencyBox, program.settings.transparency);
    return changed;
}
} // namespace

void ReadConfiguration(Program& program)
{
    bool transparencyChanged = false;
    if (program.paths.configFile) {
        const std::filesystem::path& path = *program.paths.configFile;
        if (FileMissing(path))
            CreateFirstRunFile(program, path);
        // A file without the key keeps the box as the person left it.
        if (ReadConfigurationFile(path, program.settings))
            transparencyChanged = SetTransparencyBox(program);
    }
    UseLanguage(program, transparencyChanged);
}

void UseSettings(Program& program)
{
    UseLanguage(program, SetTransparencyBox(program));
}

void WriteConfiguration(Program& program)
{
    if (program.paths.configFile)
        WriteConfigurationFile(*program.paths.configFile, program.settings);
}

void SaveWindowPlacement(Program& program, WindowPlacement placement)
{
    program.settings.placement = std::move(placement);
    if (program.paths.configFile)
        WriteWindowPlacement(*program.paths.configFile, program.settings.placement);
}

} // namespace pictavo
