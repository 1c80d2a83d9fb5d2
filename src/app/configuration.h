#pragma once
// The configuration file as the program uses it: reading it also reloads the
// language file and redraws when the transparency switch changed.

#include "app/program.h"

namespace pictavo {

// Creates the file on the first run, fills the settings from it, then reads
// the language file it names.
void ReadConfiguration(Program& program);

// Replaces the file with the settings.
void WriteConfiguration(Program& program);

// The window follows settings just changed: the transparency box takes the
// transparency setting (redrawn when it changes), the language file is read.
void UseSettings(Program& program);

// The window closes: where it stood goes into the settings and the file (a
// file that is not there yet stays absent, as a start without one decided).
void SaveWindowPlacement(Program& program, WindowPlacement placement);

} // namespace pictavo
