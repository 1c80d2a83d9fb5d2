/*
 * Lays out in an image the identity texts, the pointer chain and the table entries that
 * IdentifyFullflashOf and ReadPIT later follow. WriteIdentityBlock and WritePictureIndexTable work
 * separately, so the caller must give both the same kind and tableOffset. Both write through
 * PutBytes, which never makes the image grow. No end mark follows the last entry: the image's own
 * fill must end the table, as 0xFF bytes do, while zeros read as further entries.
 */
#include "fullflash/flashimagewriter.h"

namespace pictavo {

namespace {
Bytes Padded(Bytes bytes, std::size_t length)
{
    bytes.resize(length, '\0');
    return bytes;
}

constexpr std::uint32_t kFlashBase = 0xA0000000u;
constexpr std::int64_t kFirmwareOffset = 0x8FC50;
constexpr std::int64_t kLanguagePackOffset = 0x8FC60;
constexpr std::int64_t kModelOffset = 0x8FC70;
constexpr std::int64_t kManufacturerOffset = 0x8FC80;
constexpr std::int64_t kIdentityPointer = 0x8FD08;
constexpr std::int64_t kSGoldTableDistance = 28;
constexpr std::int64_t kNewSGoldBlock = 0x90000;
constexpr std::int64_t kPlatformByte = 31;
constexpr std::int64_t kTablePointerIndex = 48;
constexpr std::uint8_t kTablePointerDistance = 0x40; // the table pointer then lies at p + 20

Bytes FlashAddress(std::int64_t offset)
{
    return LittleEndianBytes(kFlashBase + static_cast<std::uint32_t>(offset), 4);
}
} // namespace

EntryLayout LayoutOf(FlashKind kind)
{
    // The reader picks the layout by the model text, not by a kind, so an E71 image needs a model
    // that begins with E71 or EL71; otherwise its 12-byte entries are read as 8-byte ones.
    return kind == FlashKind::E71 ? EntryLayout::Long : EntryLayout::Short;
}

Bytes DefaultModel(FlashKind kind)
{
    switch (kind) {
    case FlashKind::SGold:
        return Bytes("S65\0", 4);
    case FlashKind::NewSGold:
        return Bytes("S75\0", 4);
    case FlashKind::E71:
        return Bytes("E71\0", 4);
    }
    return {};
}

void PutBytes(Bytes& image, std::int64_t offset, const Bytes& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        if (at >= 0 && at < static_cast<std::int64_t>(image.size()))
            image[static_cast<std::size_t>(at)] = bytes[i];
    }
}

void WriteIdentityBlock(Bytes& image, FlashKind kind, const IdentityFields& identity, std::int64_t tableOffset)
{
    PutBytes(image, kFirmwareOffset, Bytes(1, static_cast<char>(identity.firmware)));
    PutBytes(image, kLanguagePackOffset, identity.languagePack.substr(0, 3));
    PutBytes(image, kModelOffset, Padded(identity.model, 4));
    PutBytes(image, kManufacturerOffset, Padded(identity.manufacturer, 16));
    if (kind == FlashKind::SGold) {
        // A table at 0x100000 gets the pointer 0xA00FFFE4. The reader tests the byte at pointer +
        // 31, so a first entry with a nonzero second type would make the image read as New-SGold.
        PutBytes(image, kIdentityPointer, FlashAddress(tableOffset - kSGoldTableDistance));
        return;
    }
    PutBytes(image, kIdentityPointer, FlashAddress(kNewSGoldBlock));
    PutBytes(image, kNewSGoldBlock + kPlatformByte, Bytes(1, '\x01'));
    PutBytes(image, kNewSGoldBlock + kTablePointerIndex, Bytes(1, static_cast<char>(kTablePointerDistance)));
    // The reader adds the byte at block + 48 to block - 44: 0x90000 - 44 + 64 gives 0x90014, clear
    // of the two bytes just written.
    PutBytes(image, kNewSGoldBlock - 44 + kTablePointerDistance, FlashAddress(tableOffset));
}

Bytes PitEntryBytes(FlashKind kind, const PitEntryFields& entry)
{
    const Bytes address = FlashAddress(entry.dataOffset);
    if (LayoutOf(kind) == EntryLayout::Long)
        return LittleEndianBytes(static_cast<std::uint16_t>(entry.width), 2)
            + LittleEndianBytes(static_cast<std::uint16_t>(entry.height), 2) + static_cast<char>(entry.type)
            + static_cast<char>(entry.secondType) + LittleEndianBytes(entry.uninterpreted, 2) + address;
    // Each size has one byte here, so it must stay within 0 to 255; 300 would be stored as 44.
    return Bytes { static_cast<char>(entry.width), static_cast<char>(entry.height), static_cast<char>(entry.type),
        static_cast<char>(entry.secondType) }
    + address;
}

void WritePictureIndexTable(
    Bytes& image, FlashKind kind, std::int64_t tableOffset, const std::vector<PitEntryFields>& entries)
{
    const std::int64_t entrySize = EntrySize(LayoutOf(kind));
    for (std::size_t n = 0; n < entries.size(); ++n)
        PutBytes(image, tableOffset + static_cast<std::int64_t>(n) * entrySize, PitEntryBytes(kind, entries[n]));
}

} // namespace pictavo
