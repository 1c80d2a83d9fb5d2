#include "fullflash/identity.h"

namespace pictavo {

namespace identity_detail {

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

} // namespace identity_detail

FullflashIdentity IdentifyFullflash(const ByteSource& flash)
{
    return IdentifyFullflashOf(flash);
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
