#pragma once
// A synthetic fullflash to try the program on: a valid identity block, a
// picture index table of pictures of every stored kind drawn in code,
// embedded PNG, GIF and XML files, and erased free flash.

// std
#include <cstdint>
#include <vector>

#include "foundations/bytestring.h"
#include "fullflash/flashimagewriter.h"

namespace pictavo {

struct DemoPicture {
    PitEntryFields entry;
    std::int64_t dataSize = 0; // bytes of picture data stored at entry.dataOffset
};

struct DemoFile {
    std::int64_t offset = 0;
    Bytes bytes;
};

struct DemoFlash {
    Bytes image;
    std::vector<DemoPicture> pictures;
    std::vector<DemoFile> pngFiles;
    std::vector<DemoFile> gifFiles;
    std::vector<DemoFile> xmlFiles;
    std::int64_t freeSpaceStart = 0; // erased from here to the end of the image
};

// Identity: manufacturer "SIEMENS"; model "S65" (S-Gold), "S75" (New-SGold)
// or "E71" (New-SGold with 12-byte table entries).
[[nodiscard]] DemoFlash MakeDemoFlash(FlashKind kind);

} // namespace pictavo
