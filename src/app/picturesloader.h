#pragma once
// Opening BMP, GIF, JPEG and PNG pictures into the picture buffer.

// std
#include <string>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// Recognises the file by its first two bytes, refuses pictures larger than
// 240 x 320, and on success fills the buffer (pixels, width, height, alpha
// flag), draws it and sets the loader's caption. Channel mode follows the
// settings' channel flags.
// Stopped at the message that says why the picture was not loaded.
CommandResult PicturesLoader(Program& program, const std::string& path);

} // namespace pictavo
