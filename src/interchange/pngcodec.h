#pragma once
// The PNG chunk reader: the IHDR facts of a PNG file without decoding any
// image data, and the remarks the walk makes about the zlib stream.

// std
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundations/bytesource.h"
#include "foundations/prompter.h"

namespace pictavo {

struct PngRemark {
    std::string text;
    MessageTone tone = MessageTone::Notice;
};

struct PngInfo {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bitDepth = 0;
    std::uint8_t colourType = 0;
    std::vector<PngRemark> remarks; // in the order the walk met them
    // The walk reached IEND and every chunk before it lies wholly inside the
    // file: a cut-off download or copy is caught here, before any decoder
    // meets it.
    bool complete = false;
};

inline const std::string kNotPngRemark = "This is not PNG!";
inline const std::string kDeflateRemark = "deflate compression method";
inline const std::string kWindow32kRemark = "with a window size 32K";

// True when the bytes start with the eight-byte PNG signature.
[[nodiscard]] bool HasPngSignature(std::span<const std::uint8_t> file);

// All fields 0 (and the "not PNG" remark) when the signature is wrong; a chunk
// running past the end of the file ends the walk there.
[[nodiscard]] PngInfo ReadPNG(const ByteSource& file);

} // namespace pictavo
