#pragma once
// The search for erased flash (bytes 0xFF) that a moved picture can take.

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "foundations/bytesource.h"

namespace pictavo {

inline constexpr std::uint32_t kFlashBase = 0xA0000000u;
inline constexpr std::int64_t kFreeBlockSize = 16;

// [begin, end) of fullflash offsets.
struct ByteRange {
    std::int64_t begin = 0;
    std::int64_t end = 0;

    [[nodiscard]] bool overlaps(std::int64_t from, std::int64_t to) const { return from < end && begin < to; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct FreeRun {
    std::int64_t offset = 0; // where the picture goes: the run's first block
    std::int64_t nextPosition = 0; // just past the run: where the next search begins
};

// Reads whole 16-byte blocks from position on and returns the first run of
// erased blocks longer than size; nullopt when the end of the fullflash comes
// first. Blocks that overlap a reserved range (bytes the same patch writes
// elsewhere) break a run as if they held data. Nothing before position is read.
[[nodiscard]] std::optional<FreeRun> FindFreeSpace(
    const ByteSource& flash, std::int64_t position, std::int64_t size, std::span<const ByteRange> reserved = {});

// The four bytes of the flash address 0xA0000000 + offset, least significant first.
[[nodiscard]] Bytes FlashAddressBytes(std::int64_t offset);
// Those four bytes as 8 hex digits in stored order: offset 0x40000 gives 000004A0.
[[nodiscard]] std::string FlashAddressText(std::int64_t offset);

} // namespace pictavo
