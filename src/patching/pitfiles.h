#pragma once
// The picture index table and the picture area as raw files named after the
// fullflash offset they belong at: copied out of the fullflash, or rebuilt
// from single-picture files.

// std
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"
#include "picture/gpffile.h"

namespace pictavo {

// "0x" + at least 7 upper-case hex digits + ".bin": 0x8FC50 gives 0x008FC50.bin.
[[nodiscard]] std::string OffsetFileName(std::int64_t offset);

// The bytes from offset to end, cut at the end of the fullflash (nothing lies
// beyond it to be written back).
[[nodiscard]] Bytes FullflashStretch(const ByteSource& flash, std::int64_t offset, std::int64_t end);

// One picture of a rebuilt table: its header, its file's bytes from the
// picture data on, and how many of them the picture's data take (the rest is
// padding).
struct RebuildSource {
    GpfHeader header;
    std::span<const std::uint8_t> data;
    std::int64_t dataSize = 0;
};

// The 1 x 1 picture of type 0x01 that stands in for a picture without a
// source file: a GPF2 header and 16 zero bytes.
[[nodiscard]] Bytes EmptyPictureFile();

struct RebuiltPit {
    Bytes table;
    Bytes area;
    bool tooLarge = false; // stopped after the picture whose data crossed the limit
};

// Packs the sources one after another from firstOffset on, each padded with
// zero bytes to a multiple of 16 so that table and area agree, and stops after
// a picture whose data end past limitOffset. An area that fits is cut at
// limitOffset: padding behind the last picture would otherwise overwrite what
// follows the old area. progress gets each picture's count.
[[nodiscard]] RebuiltPit RebuildPit(EntryLayout layout, std::span<const RebuildSource> sources,
    std::int64_t firstOffset, std::int64_t limitOffset, const std::function<void(int done)>& progress);

} // namespace pictavo
