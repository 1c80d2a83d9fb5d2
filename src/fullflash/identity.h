#pragma once
// Identification of a fullflash: the identity block, the platform and where
// the picture index table begins.

// std
#include <cstdint>
#include <string>

#include "foundations/bytesource.h"
#include "foundations/bytestring.h"
#include "foundations/hextext.h"

namespace pictavo {

// A file shorter than this cannot hold the identity block.
inline constexpr std::int64_t kIdentityBlockEnd = 0x8FD0C;

struct FullflashIdentity {
    bool newSGold = false;
    std::string model;
    std::string firmware;
    std::string languagePack;
    std::string manufacturer;
    std::string platform;
    std::int64_t pitOffset = 0; // file offset of the first table entry
};

// The model reads as 3 or 4 letters and digits and the manufacturer as
// printable text, as in every phone's identity block; a file of another
// kind, or an erased one, has none.
[[nodiscard]] bool HoldsPhoneIdentity(const FullflashIdentity& identity);

namespace identity_detail {
inline constexpr std::int64_t kFirmwareOffset = 0x8FC50;
inline constexpr std::int64_t kLanguagePackOffset = 0x8FC60;
inline constexpr std::int64_t kModelOffset = 0x8FC70;
inline constexpr std::int64_t kManufacturerOffset = 0x8FC80;
inline constexpr std::int64_t kIdentityPointerOffset = 0x8FD08;
[[nodiscard]] std::string ModelText(Bytes model);
[[nodiscard]] std::string ManufacturerText(Bytes manufacturer);
} // namespace identity_detail

// Flash is anything that reads like a ByteSource (at, read; zeros outside the
// file), such as a fullflash under patches that were never written to it.
template <typename Flash> [[nodiscard]] FullflashIdentity IdentifyFullflashOf(const Flash& flash)
{
    using namespace identity_detail;
    FullflashIdentity identity;
    identity.firmware = BytesToHex(flash.read(kFirmwareOffset, 1), false);
    identity.model = ModelText(flash.read(kModelOffset, 4));
    identity.languagePack = flash.read(kLanguagePackOffset, 3);
    identity.manufacturer = ManufacturerText(flash.read(kManufacturerOffset, 16));

    const std::int64_t pointer = PointerOffset(flash.read(kIdentityPointerOffset, 4));
    identity.newSGold = flash.at(pointer + 31) != 0x00;
    identity.platform = identity.newSGold ? "New-SGold" : "SGold";
    if (identity.newSGold) {
        const int k = flash.at(pointer + 48);
        identity.pitOffset = PointerOffset(flash.read(pointer - 44 + k, 4));
    } else {
        identity.pitOffset = pointer + 28;
    }
    return identity;
}

[[nodiscard]] FullflashIdentity IdentifyFullflash(const ByteSource& flash);

// "PITadr": the table offset in upper-case hex as the identity block gives
// it, seven digits on New-SGold, without leading zeros on SGold.
[[nodiscard]] std::string PitAddressText(const FullflashIdentity& identity);

enum class EntryLayout { Short, Long };

// 12-byte entries for New-SGold E71 and EL71 models, 8-byte entries otherwise.
[[nodiscard]] EntryLayout EntryLayoutFor(bool newSGold, const std::string& model);
[[nodiscard]] int EntrySize(EntryLayout layout);

} // namespace pictavo
