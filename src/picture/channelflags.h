#pragma once
// The colour channels a channel operation writes or replaces.

namespace pictavo {

struct ChannelFlags {
    bool red = false;
    bool green = false;
    bool blue = false;
    bool alpha = false;

    [[nodiscard]] bool any() const { return red || green || blue || alpha; }
};

} // namespace pictavo
