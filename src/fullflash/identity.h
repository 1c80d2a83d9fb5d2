#pragma once
// Identification of a fullflash: the identity block, the platform and where
// the picture index table begins.

// std
#include <cstdint>
#include <string>

#include "foundations/bytesource.h"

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

[[nodiscard]] FullflashIdentity IdentifyFullflash(const ByteSource& flash);

// "PITadr": the table offset in upper-case hex as the identity block gives
// it, seven digits on New-SGold, without leading zeros on SGold.
[[nodiscard]] std::string PitAddressText(const FullflashIdentity& identity);

enum class EntryLayout { Short, Long };

// 12-byte entries for New-SGold E71 and EL71 models, 8-byte entries otherwise.
[[nodiscard]] EntryLayout EntryLayoutFor(bool newSGold, const std::string& model);
[[nodiscard]] int EntrySize(EntryLayout layout);

} // namespace pictavo
