#include "fullflash/identity.h"

#include "foundations/bytestring.h"
#include "foundations/hextext.h"

namespace pictavo {

namespace {
constexpr std::int64_t kFirmwareOffset = 0x8FC50;
constexpr std::int64_t kLanguagePackOffset = 0x8FC60;
constexpr std::int64_t kModelOffset = 0x8FC70;
constexpr std::int64_t kManufacturerOffset = 0x8FC80;
constexpr std::int64_t kIdentityPointerOffset = 0x8FD08;

std::string ModelText(Bytes model)
{
    if (model[3] == '\0')
        model.resize(3);
    return model;
}

std::string ManufacturerText(Bytes manufacturer)
{
    while (!manufacturer.empty() && manufacturer.back() == '\0')
        manufacturer.pop_back();
    return manufacturer;
}

std::int64_t NewSGoldPitOffset(const ByteSource& flash, std::int64_t pointer)
{
    const int k = flash.at(pointer + 48);
    return PointerOffset(flash.read(pointer - 44 + k, 4));
}
} // namespace

FullflashIdentity IdentifyFullflash(const ByteSource& flash)
{
    FullflashIdentity identity;
    identity.firmware = BytesToHex(flash.read(kFirmwareOffset, 1), false);
    identity.model = ModelText(flash.read(kModelOffset, 4));
    identity.languagePack = flash.read(kLanguagePackOffset, 3);
    identity.manufacturer = ManufacturerText(flash.read(kManufacturerOffset, 16));

    const std::int64_t pointer = PointerOffset(flash.read(kIdentityPointerOffset, 4));
    identity.newSGold = flash.at(pointer + 31) != 0x00;
    identity.platform = identity.newSGold ? "New-SGold" : "SGold";
    identity.pitOffset = identity.newSGold ? NewSGoldPitOffset(flash, pointer) : pointer + 28;
    return identity;
}

std::string PitAddressText(const FullflashIdentity& identity)
{
    const auto offset = static_cast<std::uint64_t>(identity.pitOffset);
    return identity.newSGold ? HexText(offset, 7) : HexText(offset);
}

EntryLayout EntryLayoutFor(bool newSGold, const std::string& model)
{
    const bool longModel = model.starts_with("EL71") || model.starts_with("E71");
    return newSGold && longModel ? EntryLayout::Long : EntryLayout::Short;
}

int EntrySize(EntryLayout layout)
{
    return layout == EntryLayout::Long ? 12 : 8;
}

} // namespace pictavo
