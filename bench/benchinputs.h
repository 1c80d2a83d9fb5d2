#pragma once
// The inputs the benchmarks and scripts/bench.sh work on, made in code from
// the demo fullflash's own pictures and embedded files, so every run measures
// the same bytes without any file shipped.

// std
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundations/bytestring.h"
#include "fullflash/flashimagewriter.h"

namespace pictavo::bench {

// size random bytes with filesPerKind copies of each of the demo's PNG, GIF
// and XML files planted at random places, none overlapping another; a scan
// finds exactly filesPerKind files of each kind. The same seed gives the same
// bytes.
[[nodiscard]] Bytes RandomBytesWithEmbeddedFiles(std::size_t size, int filesPerKind, std::uint32_t seed);

// A fullflash of size bytes, erased (0xFF) where nothing is written, whose
// table lists entries pictures: the demo fullflash's pictures of that kind
// over and over, each entry with its own copy of the data. Only E71 tables
// (12-byte entries) hold more than 2,000 entries.
[[nodiscard]] Bytes PictureTableFlash(FlashKind kind, std::int64_t size, int entries);

// The bytes with runs of 1 to 32 bytes at random places changed, 1 % of the
// bytes in all; the same seed gives the same bytes.
[[nodiscard]] Bytes WithChangedRuns(Bytes bytes, std::uint32_t seed);

// Patch number n of a set of count patches of lines lines each, which write
// the byte n over their own stretch of the erased second half of a
// fullflash of PictureTableFlash.
[[nodiscard]] std::string SetPatch(const Bytes& flash, int n, std::int64_t lines);

// A picture patch of about lines lines for a fullflash of PictureTableFlash:
// every entry's data copied into the erased second half and the entry moved
// there, then lines of new data over erased flash after the copies.
[[nodiscard]] std::string PicturePatch(const Bytes& flash, std::int64_t lines);

} // namespace pictavo::bench
