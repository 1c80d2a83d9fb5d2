#pragma once
// Applies the lines of a patch to a copy of a fullflash the way the patcher
// applies them to the phone, and holds every line to the rules that make a
// patch sound: its old bytes are what the file holds once the lines before it
// are applied, all its bytes lie inside the file, and no byte is changed by
// two lines. A line that writes a byte's own value over it does not change it
// (Save Patch writes the odd byte at the end of a slot that way, and the next
// picture's line then changes it).

// std
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "foundations/bytesource.h"
#include "patching/freespace.h"
#include "patching/patchreader.h"

namespace pictavo {

enum class PatchDirection {
    Apply, // old bytes must match, new bytes are written
    Revert, // last line first: new bytes must match, old bytes are written
};

struct AppliedPatch {
    ByteSource patched; // the copy as the lines left it; lines with a fault are left out
    std::vector<ByteRange> changed; // sorted, disjoint: the bytes whose value changed
    std::vector<PatchProblem> problems; // in text order
    std::size_t lineCount = 0; // offset lines read

    [[nodiscard]] bool ok() const { return problems.empty(); }
};

[[nodiscard]] AppliedPatch ApplyPatchRecords(
    std::span<const std::uint8_t> flash, std::span<const PatchRecord> records, PatchDirection direction);

// Reads the text and applies it: its malformed lines first, then the faults of
// its lines, all in one list.
[[nodiscard]] AppliedPatch ApplyPatchText(
    std::span<const std::uint8_t> flash, std::string_view text, PatchDirection direction);

} // namespace pictavo
