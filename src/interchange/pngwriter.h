#pragma once
// The PNG writer: the buffer's picture as an RGBA or RGB PNG file made in
// memory, with exactly the pixels the BMP writer stores.

// std
#include <optional>

#include "foundations/bytestring.h"
#include "picture/channelflags.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The whole file, RGBA with withAlpha, else RGB. With any channel flag set,
// only the chosen channels are written and the others are zero. nullopt for
// a picture without pixels, which no PNG can hold.
[[nodiscard]] std::optional<Bytes> PngFileBytes(
    const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels);

} // namespace pictavo
