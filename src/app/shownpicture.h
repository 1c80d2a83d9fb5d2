#pragma once
// What the picture frame shows: a list row's picture or a file's, with what
// its description is made of. The description's text is made where it is
// shown.

// std
#include <cstdint>
#include <optional>
#include <string>

#include "picture/pixelformat.h"
#include "settings/catalogue.h"

namespace pictavo {

struct ShownPicture {
    std::optional<int> row; // the list row shown; nullopt: a file's picture
    std::string number; // the row's "n#" or a GPF header's number; empty for a loaded picture
    int width = 0;
    int height = 0;
    std::optional<TypeInfo> type; // a stored picture's type; nullopt: a picture the loader read
    std::int64_t dataSize = 0; // a stored picture's data bytes
    int bits = 0; // a loaded picture's bits per pixel
};

// A stored picture's: number :: W x H :: depth bit :: compression :: data
// size; a loaded picture's: W x H :: bits bit.
[[nodiscard]] std::string DescriptionOf(const ShownPicture& shown, const Catalogue& catalogue);

} // namespace pictavo
