#pragma once
// The patch that turns one fullflash into another of the same size: a line
// for every run of changed bytes, at most 16 bytes a line, in offset order.
// The files are compared a machine word at a time; only the words that differ
// are looked at byte by byte.

// std
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace pictavo {

struct FlashDiff {
    std::int64_t lines = 0;
    std::int64_t bytes = 0; // that differ
};

// Gives the patch lines (CR LF ended) in pieces of a few hundred kilobytes to
// take; older and newer must be of the same size.
FlashDiff DiffFlash(std::span<const std::uint8_t> older, std::span<const std::uint8_t> newer,
    const std::function<void(std::string_view)>& take);

} // namespace pictavo
