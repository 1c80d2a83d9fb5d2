#pragma once
// The whole patch from what it replaces: a picture block for every replaced
// table entry, then the PNG blocks, behind the header. Everything is planned
// on the fullflash bytes given, which may be the opened file or the state that
// installed patches leave, so the patch applies to exactly those bytes.

// std
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundations/bytestring.h"
#include "fullflash/identity.h"
#include "patching/flashtable.h"
#include "patching/freespace.h"
#include "patching/picturepatch.h"

namespace pictavo {

// A marked entry and its replacement: a GPF2 file, header and all.
struct EntryReplacement {
    int number = 0; // the entry's list position
    std::optional<Bytes> gpf2File; // nullopt: the file is gone, and the block keeps only its title
};

struct PatchInputs {
    FlashTable table;
    std::span<const EntryReplacement> replacements; // in list order
    std::string_view pngBlocks; // the pending PNG blocks, written after the pictures as they stand
    std::int64_t freeSpacePosition = 0; // where the search for free flash begins
    std::string caption; // the main window's title, for the header
    FullflashIdentity identity;
    std::vector<std::string> installed; // the installed patches the bytes carry, named in the header
};

struct PatchDocument {
    std::string text;
    std::int64_t freeSpacePosition = 0; // where the next search for free flash begins
    std::vector<int> placedEntries; // the entries whose replacement the patch holds
};

// A replacement file that is no GPF2 picture this program can read.
struct UndecodableReplacement {
    int number = 0;
};
using MadePatch = std::variant<PatchDocument, NoFreeSpace, SizeNotDescribable, UndecodableReplacement>;

[[nodiscard]] MadePatch MakePatch(const PatchInputs& inputs);
// The same, but the text goes to write a piece at a time (a picture block, a
// line of the header) as it is made, and the document's text stays empty: a
// picture patch of a hundred megabytes goes to its file without standing in
// memory. Nothing is written when the patch cannot be made.
[[nodiscard]] MadePatch MakePatch(const PatchInputs& inputs, const std::function<void(std::string_view)>& write);

// The replacement as its picture block needs it; nullopt when the file does
// not decode.
[[nodiscard]] std::optional<ReplacementPicture> ReplacementOf(
    const FlashTable& table, int number, std::string_view gpf2File);

// The bytes the replacement's lines would rewrite where it stays in place;
// nullopt when the file does not decode.
[[nodiscard]] std::optional<ByteRange> ReplacementInPlaceRange(
    const FlashTable& table, int number, std::string_view gpf2File);

} // namespace pictavo
