#pragma once
// Reads back the picture and PNG blocks of a ViKlay patch written by this
// program and turns each into the file it carries: a picture block into a
// GPF or GPF2 file, a PNG block into the PNG. Every other line is ignored.
// A patch comes from outside, so the names it supplies are used only when
// they are plain file names.

// std
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundations/bytestring.h"
#include "settings/numberedfilename.h"

namespace pictavo {

struct RecoveredFile {
    std::string title; // the block's title line, which names it in messages
    std::string fileName; // a plain file name; empty when the block is refused
    Bytes bytes;
    std::optional<std::string> refusal; // why the block gives no file
};

// Lines end with CR, CR LF or LF. Calls found once per block, in patch order.
void ReadGraphicPatch(std::string_view patch, NumberedNameStyle names, const std::function<void(RecoveredFile)>& found);

} // namespace pictavo
