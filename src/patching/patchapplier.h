#pragma once
// Applies patches to a fullflash the way the patcher applies them to the
// phone, one after the other, and holds every line to the rules that make a
// set of patches sound: a line's old bytes are what the file holds once the
// lines before it (of its own patch and of the patches before it) are
// applied, all its bytes lie inside the file, and no byte is changed by two
// lines of one patch. A line that writes a byte's own value over it does not
// change it (Save Patch writes the odd byte at the end of a slot that way, and
// the next picture's line then changes it).
//
// A patch with a problem is left out whole, as the patcher refuses it, and
// the patches after it are checked without it. Lines are applied as they are
// read; the changed bytes lie over the fullflash, which is never copied.

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/fileinfo.h"
#include "patching/patchoverlay.h"
#include "patching/patchreader.h"

namespace pictavo {

enum class PatchDirection {
    Apply, // old bytes must match, new bytes are written
    Revert, // last patch and last line first: new bytes must match, old bytes are written
};

// How many problems of one patch are kept with their text; the rest are
// counted.
inline constexpr std::int64_t kShownProblems = 100;

struct SetProblem {
    int patch = 0; // 0-based place in the set
    std::int64_t line = 0; // 0 for a problem of the whole patch
    std::string message;
    std::optional<LineRef> by; // the earlier line that changed the bytes this one finds
    ByteRange bytes; // the bytes the line expects, when by is set

    friend bool operator==(const SetProblem&, const SetProblem&) = default;
};

struct PatchOutcome {
    std::int64_t lines = 0; // offset lines read
    std::int64_t bytes = 0; // bytes whose value the patch changes; 0 when refused
    std::int64_t problems = 0; // all of them, shown or not

    [[nodiscard]] bool ok() const { return problems == 0; }
};

struct PatchSetCheck {
    explicit PatchSetCheck(std::span<const std::uint8_t> flash) : patched(flash) { }

    PatchedFlash patched; // the fullflash under the patches that apply
    std::vector<PatchOutcome> patches; // in the order given
    std::vector<SetProblem> problems; // by patch in the order given, each patch's lines in text order

    [[nodiscard]] bool ok() const;
};

struct PatchSetOptions {
    PatchDirection direction = PatchDirection::Apply;
    // A patch without a single offset line is refused: "the patch has no line".
    bool lineRequired = false;
};

[[nodiscard]] PatchSetCheck CheckPatchSet(
    std::span<const std::uint8_t> flash, std::span<const RandomAccessBytes* const> patches, PatchSetOptions options);

// One patch, for the checks the program makes of what it writes itself.
struct AppliedPatch {
    PatchedFlash patched;
    std::vector<PatchProblem> problems; // the first kShownProblems, in text order
    std::int64_t lineCount = 0; // offset lines read

    [[nodiscard]] bool ok() const { return problems.empty(); }
    // Sorted, disjoint: the bytes whose value changed.
    [[nodiscard]] std::vector<ByteRange> changed() const { return patched.changedRanges(); }
};

[[nodiscard]] AppliedPatch ApplyPatchText(
    std::span<const std::uint8_t> flash, std::string_view text, PatchDirection direction);
// The same for a patch read a block at a time, such as a file just written.
[[nodiscard]] AppliedPatch ApplyPatchBytes(
    std::span<const std::uint8_t> flash, const RandomAccessBytes& text, PatchDirection direction);
[[nodiscard]] AppliedPatch ApplyPatchRecords(
    std::span<const std::uint8_t> flash, std::span<const PatchRecord> records, PatchDirection direction);

} // namespace pictavo
