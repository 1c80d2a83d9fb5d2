#pragma once
// The largest picture a caller will take. Decoders of outside pictures get it
// before they decode, so that nothing is allocated for a picture the caller
// would refuse afterwards.

// std
#include <cstdint>

#include "picture/picturebuffer.h"

namespace pictavo {

struct SizeLimit {
    int width = 0;
    int height = 0;

    [[nodiscard]] constexpr bool admits(std::int64_t pictureWidth, std::int64_t pictureHeight) const
    {
        return pictureWidth <= width && pictureHeight <= height;
    }
};

// The picture loader's limit, which is the picture buffer's: 240 x 320.
inline constexpr SizeLimit kLoadableSize { kBufferColumns - 1, kBufferRows - 1 };

} // namespace pictavo
