#pragma once
// The Settings dialog's commands without its window: the state lives in the
// controls "Form2.*", so every configuration read fills it whether or not the
// dialog is shown.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// Menu Settings: re-reads the configuration (and the language), then the
// dialog is activated with Apply disabled.
void OpenSettingsDialog(Program& program);

// A box (Form2.Check1..5) or a text box (Form2.Text1, Form2.Text2) changed;
// every change enables Apply.
void SetSettingsCheck(Program& program, ControlId control, bool checked);
void SetSettingsText(Program& program, ControlId control, const std::string& text);

// Writes the configuration from the dialog, reads it back, disables Apply.
void SettingsApply(Program& program);
// Apply, then close.
void SettingsOK(Program& program);
// Closing discards the dialog's edits; the next opening refills it from the
// file.
void CloseSettingsDialog(Program& program);

// Browse for a language file: its name (no folder, no extension) goes into
// the language box and at once into the settings.
CommandResult BrowseLanguageFile(Program& program);
// Browse for the converter: its full path goes into the nConvert box.
CommandResult BrowseNconvert(Program& program);

} // namespace pictavo
