#pragma once
// Fullflashes with real pictures in their table, picture files to replace
// them with, and the comparison of decoded pictures: what the patching
// tests need to check that a patched fullflash shows the new pictures.

// std
#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundations/bytestring.h"
#include "picture/picturebuffer.h"
#include "support/fullflashbuilder.h"

namespace pictavo::test {

// A picture whose neighbouring pixels differ, so that compression keeps it
// about as large as it is; seed makes pictures of equal size differ.
[[nodiscard]] PictureBuffer DrawnPicture(int width, int height, int seed);
// The picture as the phone will show it after storing it with the type code.
[[nodiscard]] PictureBuffer StoredAs(const PictureBuffer& picture, int typeCode);
// Same width and height, and the same pixels within them.
[[nodiscard]] bool SamePicture(const PictureBuffer& a, const PictureBuffer& b);

[[nodiscard]] Bytes GpfFile(const PictureBuffer& picture, int typeCode, bool gpf2);

struct StoredPicture {
    PictureBuffer picture;
    int typeCode = 0x88;
    std::int64_t gapAfter = 0; // bytes between its data and the next picture's
};

struct FixtureFlash {
    Bytes image;
    std::vector<std::int64_t> dataOffsets;
    std::vector<Bytes> data; // each picture's stored data
    std::int64_t tableOffset = 0;
    int entrySize = 8;
};

// The pictures' data from dataStart on, one after the other with their gaps,
// in a fullflash of the kind (17 MiB for New-SGold kinds, whose free flash
// starts at 16 MiB; 4 MiB for SGold). Free flash is erased.
[[nodiscard]] FixtureFlash BuildFixtureFlash(FlashKind kind, const std::vector<StoredPicture>& pictures,
    std::int64_t tableOffset = 0x100000, std::int64_t dataStart = 0x200000, std::int64_t size = 0);

} // namespace pictavo::test
