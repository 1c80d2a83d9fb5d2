#pragma once
// Picture blocks of a patch: each replaced picture gets a new table entry and
// its data, kept in its old slot when it fits there, else moved to free flash.

// std
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"
#include "patching/freespace.h"
#include "picture/gpffile.h"

namespace pictavo {

// One replacement, as the patch needs it.
struct ReplacementPicture {
    int number = 0; // picture number: the entry's list position
    std::int64_t entryOffset = 0; // where the entry stands in the table
    std::int64_t dataOffset = 0; // where the old picture's data starts
    std::int64_t slot = 0; // the old picture's room: up to the next entry's data
    GpfHeader header; // of the replacement file
    std::int64_t dataSize = 0; // bytes of picture data (as decoding counts them)
    Bytes data; // the replacement file from its picture data on, padding included
};

struct Placement {
    std::int64_t dataOffset = 0;
    bool inPlace = true;
};

struct PatchPlan {
    std::vector<Placement> placements; // one per replacement, same order
    std::int64_t freeSpacePosition = 0;
};

// Why a patch cannot be made; number is the picture concerned.
struct NoFreeSpace {
    int number = 0;
};
struct SizeNotDescribable {
    int number = 0;
};
using PlanResult = std::variant<PatchPlan, NoFreeSpace, SizeNotDescribable>;

// Decides every placement before anything is written. Pictures that stay in
// place are planned first, so that free flash is never taken from bytes the
// same patch rewrites; reserved holds further such bytes (pending PNG blocks).
[[nodiscard]] PlanResult PlanPatch(const ByteSource& flash, EntryLayout layout,
    std::span<const ReplacementPicture> pictures, std::int64_t freeSpacePosition,
    std::span<const ByteRange> reserved = {});

// The room the picture of entry index may take in place: up to the next
// entry's data (for the last entry, lastDataSize: its own data), cut short
// at the nearest data of any other entry and at the end of the fullflash, and
// none when another entry shows the same data, which keeps its own size and
// type.
[[nodiscard]] std::int64_t PictureSlot(
    std::span<const std::int64_t> dataOffsets, std::size_t index, std::int64_t lastDataSize, std::int64_t flashSize);

// The table entry for a picture of the header's size and type at the address.
[[nodiscard]] Bytes NewEntryBytes(EntryLayout layout, const GpfHeader& header, const Bytes& address);
// False when the layout cannot hold the size (one byte each in 8-byte entries).
[[nodiscard]] bool SizeFitsEntry(EntryLayout layout, const GpfHeader& header);

// The bytes the picture's data lines may change when it stays in place (up
// to its slot's end: bytes its lines hold beyond keep what they hold); an
// empty range at its data when it moves.
[[nodiscard]] ByteRange InPlaceRange(const ByteSource& flash, const ReplacementPicture& picture);

// The bytes the picture's data lines write, from its placement on.
[[nodiscard]] Bytes WrittenData(const ByteSource& flash, const ReplacementPicture& picture, const Placement& placement);

// The empty line and the title; all a block holds when its file is missing.
[[nodiscard]] std::string PictureBlockTitle(int number);
[[nodiscard]] std::string PictureBlock(
    const ByteSource& flash, EntryLayout layout, const ReplacementPicture& picture, const Placement& placement);

} // namespace pictavo
