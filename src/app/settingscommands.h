#pragma once
// The Settings dialog's commands without its window: the dialog shows and
// edits a draft of the settings, which Apply and OK put into the settings and
// the configuration file.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// Menu Settings: re-reads the configuration (and the language), then the
// dialog opens on a draft of the settings with Apply disabled.
void OpenSettingsDialog(Program& program);

// A box or a text box of the dialog changed; every change enables Apply.
void SetSettingsCheck(Program& program, bool SettingsDraft::*box, bool checked);
void SetSettingsText(Program& program, std::string SettingsDraft::*text, const std::string& value);

// The draft goes into the settings and the configuration file, and the
// window follows it; Apply is disabled again.
void SettingsApply(Program& program);
// Apply, then close.
void SettingsOK(Program& program);
// Closing drops the dialog's edits that were not applied.
void CloseSettingsDialog(Program& program);

// Browse for a language file: its name (no folder, no extension) goes into
// the language box and at once into the settings.
CommandResult BrowseLanguageFile(Program& program);
// Browse for the converter: its full path goes into the nConvert box.
CommandResult BrowseNconvert(Program& program);

} // namespace pictavo
