/*
 * Turns the raw bytes of the identity block into the texts IdentifyFullflashOf collects, judges
 * whether they look like a phone's, and derives from platform and model how long a table entry is.
 */
#include "fullflash/identity.h"

// std
#include <algorithm>
#include <cctype>

namespace pictavo {

namespace identity_detail {

std::string ModelText(Bytes model)
{
    // The index needs all 4 bytes to be present. Only the last is tested: S65 and a zero become
    // three characters, while four zeros leave three that HoldsPhoneIdentity refuses.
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

bool HoldsPhoneIdentity(const FullflashIdentity& identity)
{
    // The cast matters for bytes of 0x80 and more, as isalnum is undefined for negative values
    // other than EOF.
    const auto alphanumeric = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto printable = [](char c) { return c >= 0x20 && c <= 0x7E; };
    const std::string& model = identity.model;
    const std::string& maker = identity.manufacturer;
    return (model.size() == 3 || model.size() == 4) && std::all_of(model.begin(), model.end(), alphanumeric)
        && !maker.empty() && std::all_of(maker.begin(), maker.end(), printable);
}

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
