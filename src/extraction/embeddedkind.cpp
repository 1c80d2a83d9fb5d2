#include "extraction/embeddedkind.h"

// std
#include <algorithm>

namespace pictavo {

namespace {
using namespace std::string_view_literals;

// Only the 89a form of GIF is looked for; a GIF ends with its trailer.
constexpr EmbeddedKindInfo kGif { EmbeddedKind::Gif, "GIF89a"sv, "\x00\x3B"sv, 0, ".gif"sv };
// The PNG signature, up to the checksum of the IEND chunk.
constexpr EmbeddedKindInfo kPng { EmbeddedKind::Png, "\x89PNG\r\n\x1A\n"sv, "IEND"sv, 4, ".png"sv };
// An XML document ends just before the space of its end marker.
constexpr EmbeddedKindInfo kXml { EmbeddedKind::Xml, "<?xml "sv, " \x00"sv, -2, ".xml"sv };

constexpr EmbeddedKindInfo kKinds[] = { kGif, kPng, kXml };
} // namespace

std::span<const EmbeddedKindInfo> EmbeddedKinds()
{
    return kKinds;
}

const EmbeddedKindInfo& KindInfo(EmbeddedKind kind)
{
    return *std::find_if(
        std::begin(kKinds), std::end(kKinds), [kind](const EmbeddedKindInfo& info) { return info.kind == kind; });
}

} // namespace pictavo
