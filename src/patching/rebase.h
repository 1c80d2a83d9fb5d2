#pragma once
// Moves a patch made for a fullflash onto that fullflash as installed patches
// leave it: every table entry the patch changes gets the same picture there,
// placed by Save Patch's rules on that state; every PNG it changes is written
// at the same offset with that state's old bytes; every other line is kept
// while its old bytes still match. Whatever an installed patch changed too
// cannot be moved and stops the move, naming the line and that patch.

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"
#include "patching/patchoverlay.h"

namespace pictavo {

struct RebaseInputs {
    const ByteSource* flash = nullptr; // the fullflash the patch was made for
    const PatchedFlash* withPatch = nullptr; // flash under the patch alone, which applied
    const PatchedFlash* installed = nullptr; // flash under the installed patches, which applied
    std::string_view patchText;
    std::string caption; // the main window's title, for the header
    std::span<const std::string> installedPatches; // their names, for the header
    std::int64_t freeSpacePosition = 0; // where the search for free flash begins
};

// Where a moved entry's picture data lie: in the patch, and in the moved one.
struct EntryMove {
    int number = 0;
    std::int64_t from = 0;
    std::int64_t to = 0;
};

struct RebasedPatch {
    std::string text;
    std::vector<EntryMove> moves; // by entry number
};

// The line of the patch that cannot be moved; installed names the installed
// patch (its 0-based place) and its line that changed the bytes, if one did.
struct RebaseRefusal {
    std::int64_t line = 0;
    std::optional<LineRef> installed;
    std::string message;
};

[[nodiscard]] std::variant<RebasedPatch, RebaseRefusal> RebasePatch(const RebaseInputs& inputs);

} // namespace pictavo
