#pragma once
// The kinds of file the scanner finds inside any other file: how each one
// starts, how it ends and what its carved copy is called.

// std
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pictavo {

enum class EmbeddedKind { Gif, Png, Xml };

struct EmbeddedKindInfo {
    EmbeddedKind kind;
    std::string_view startMarker;
    std::string_view endMarker;
    // Added to the end of the end marker to give the end of the file: a PNG
    // carries its IEND checksum after the marker, an XML document ends before
    // the space of its marker.
    int extra;
    std::string_view extension;
};

// Every kind, in menu order.
[[nodiscard]] std::span<const EmbeddedKindInfo> EmbeddedKinds();
[[nodiscard]] const EmbeddedKindInfo& KindInfo(EmbeddedKind kind);

} // namespace pictavo
