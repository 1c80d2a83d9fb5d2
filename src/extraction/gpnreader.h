#pragma once
// Splits a GPN file, GPF and GPF2 files stored one after another in whole
// 16-byte blocks, into its pictures. Only the magic blocks delimit them.

// std
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "settings/numberedfilename.h"

namespace pictavo {

inline constexpr int kGpnBlock = 16;

struct GpnPicture {
    std::string fileName; // numbered after the header's picture number
    std::int64_t offset = 0; // of its magic block
    std::int64_t length = 0; // up to the next magic block or the end of the file

    friend bool operator==(const GpnPicture&, const GpnPicture&) = default;
};

// Calls found for each picture in file order. A last block shorter than 16
// bytes belongs to the picture before it as it stands.
void SplitGpn(
    std::span<const std::uint8_t> gpn, NumberedNameStyle names, const std::function<void(const GpnPicture&)>& found);

} // namespace pictavo
