#pragma once
// Writing the parts of a fullflash image the program reads: the identity
// block with its platform marks and table pointer, and the picture index
// table. Used to build demonstration fullflashes.

// std
#include <cstdint>
#include <string>
#include <vector>

#include "foundations/bytestring.h"
#include "fullflash/identity.h"

namespace pictavo {

enum class FlashKind { SGold, NewSGold, E71 };

struct IdentityFields {
    std::uint8_t firmware = 0x52;
    std::string languagePack = "ru1";
    Bytes model; // stored as given, padded with zeros to 4
    Bytes manufacturer = "SIEMENS"; // padded with zeros to 16
};

struct PitEntryFields {
    int width = 0;
    int height = 0;
    std::uint8_t type = 0x88;
    std::uint8_t secondType = 0x00;
    std::uint32_t dataOffset = 0; // file offset of the picture data
    std::uint16_t uninterpreted = 0; // bytes 6 and 7 of a 12-byte entry
};

[[nodiscard]] EntryLayout LayoutOf(FlashKind kind);
// The model a kind is written with when none is chosen: "S65", "S75", "E71".
[[nodiscard]] Bytes DefaultModel(FlashKind kind);

// Copies bytes into image at offset; whatever falls outside the image is left out.
void PutBytes(Bytes& image, std::int64_t offset, const Bytes& bytes);

// The identity block, and the pointer chain that leads to a table at
// tableOffset: S-Gold points 28 bytes before the table (the platform byte is
// then the first entry's second type byte, 0x00); New-SGold points to a block
// at 0x90000 marked as New-SGold that holds the table address.
void WriteIdentityBlock(Bytes& image, FlashKind kind, const IdentityFields& identity, std::int64_t tableOffset);

[[nodiscard]] Bytes PitEntryBytes(FlashKind kind, const PitEntryFields& entry);
void WritePictureIndexTable(
    Bytes& image, FlashKind kind, std::int64_t tableOffset, const std::vector<PitEntryFields>& entries);

} // namespace pictavo
