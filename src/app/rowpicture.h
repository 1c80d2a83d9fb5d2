#pragma once
// A list row's picture decoded for a preview (the thumbnails): the same
// decoder as the display, into a buffer of the caller's, without messages.

// std
#include <string>

#include "app/program.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The row's replacement when it is bold, else its data in the fullflash.
// The program's own picture buffer and description stay as they are. False
// when the row does not decode (missing file, unsupported depth, too large).
[[nodiscard]] bool DecodeRowPicture(const Program& program, int row, PictureBuffer& into);

// The description the picture frame shows for the row once it is selected
// (its replacement's when it is bold), decoded into the caller's buffer; a
// row that does not decode is described by its table entry, without a data
// size. Empty for no row.
[[nodiscard]] std::string RowDescription(const Program& program, int row, PictureBuffer& scratch);

} // namespace pictavo
