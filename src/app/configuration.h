#pragma once
// The configuration file as the program uses it: reading it also reloads the
// language file and redraws when the transparency switch changed.

#include "app/program.h"

namespace pictavo {

// Creates the file on the first run, fills the settings and the controls from
// it, then reads the language file it names.
void ReadConfiguration(Program& program);

// Replaces the file with the state of the dialogs and the recent-file entries.
void WriteConfiguration(Program& program);

} // namespace pictavo
