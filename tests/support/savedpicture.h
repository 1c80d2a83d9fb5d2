#pragma once
// Decodes the BMP and PNG files the program saves, so tests compare what two
// files show rather than how they are stored.

// std
#include <vector>

#include "foundations/bytestring.h"
#include "picture/picturebuffer.h"

namespace pictavo::test {

struct SavedPicture {
    int width = 0;
    int height = 0;
    bool alpha = false; // a 32-bit BMP or a PNG with an alpha channel
    std::vector<Pixel> pixels; // row by row from the top; a is 0 without alpha

    friend bool operator==(const SavedPicture&, const SavedPicture&) = default;
};

// A 32-bit BMP is read byte by byte (Qt drops its alpha); anything else
// through Qt. An unreadable file gives an empty picture.
[[nodiscard]] SavedPicture DecodeSavedFile(const Bytes& file);

} // namespace pictavo::test
