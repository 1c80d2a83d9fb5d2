#pragma once
// The one open fullflash and what the program has learnt about it.

// std
#include <cstdint>
#include <optional>
#include <string>

#include "foundations/bytesource.h"
#include "fullflash/identity.h"

namespace pictavo {

inline constexpr std::int64_t kSGoldFreeSpaceStart = 0x40000;
inline constexpr std::int64_t kNewSGoldFreeSpaceStart = 0x1000000;

struct FullflashState {
    std::optional<ByteSource> file; // opened read-only; never written
    std::string path; // as it was opened, for the window's title
    FullflashIdentity identity;
    std::int16_t picnum = 0;
    std::int64_t freeSpacePosition = 0;

    [[nodiscard]] bool isOpen() const { return file.has_value(); }
    [[nodiscard]] EntryLayout layout() const { return EntryLayoutFor(identity.newSGold, identity.model); }
};

} // namespace pictavo
