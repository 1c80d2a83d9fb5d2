#pragma once
// Showing pictures: the list selection, GPF and GPF2 files, and the request
// to draw the buffer.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// Has the front end draw the picture buffer with the current view state.
void DrawPicture(Program& program);

// Shows the selected row's picture: its replacement file when the row is bold,
// else its data decoded from the fullflash. Errors end the display silently.
void ShowSelectedPicture(Program& program);

// Opens a GPF or GPF2 file into the picture buffer, draws it and sets the
// picture description.
void LoadGPFfile(Program& program, const std::string& path);

// Writes the picture buffer as a GPF file (GPF2 when the name ends in
// ".gpf2"); the caller has asked the overwrite question. False when the file
// could not be written.
bool WriteGPFfile(Program& program, const std::string& path, int typeCode);

} // namespace pictavo
