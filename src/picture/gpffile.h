#pragma once
// GPF and GPF2 single-picture files: a 32-byte header, then picture data,
// then zero bytes up to a multiple of 16.

// std
#include <cstdint>
#include <optional>
#include <string>

#include "foundations/bytesource.h"
#include "picture/picturebuffer.h"

namespace pictavo {

inline constexpr int kGpfHeaderSize = 32;
inline const std::string kGpfMagic = "GraphicPatchFile";
inline const std::string kGpf2Magic = "GraphPatchFile_2";

struct GpfHeader {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t typeCode = 0;
    std::int16_t number = 0;
    bool gpf2 = false;
};

// Reads the 32 bytes at the cursor; nullopt (after the 16 magic bytes) when
// neither magic is there.
[[nodiscard]] std::optional<GpfHeader> ReadGpfHeader(ByteCursor& file);
[[nodiscard]] Bytes GpfHeaderBytes(const GpfHeader& header);

// False when the header declares more columns or rows than the picture
// buffer holds (sizes read as unsigned 16-bit numbers).
[[nodiscard]] bool GpfHeaderFitsBuffer(const GpfHeader& header);

// True when a file with a GPF or GPF2 magic ends before the decoder is done:
// shorter than its header, or its picture data cut short, compressed or not.
// A header of no size or depth to decode is left to the caller's checks.
[[nodiscard]] bool GpfFileCutShort(const ByteSource& file);

// Zero bytes that bring length to a multiple of 16 (none when it is one).
[[nodiscard]] Bytes PaddingTo16(std::int64_t length);

// True when the path's last five characters are ".gpf2" (case-sensitive).
[[nodiscard]] bool IsGpf2Name(const std::string& path);

// The whole file for the buffer's picture with the given type code.
[[nodiscard]] Bytes GpfFileBytes(const PictureBuffer& buffer, int typeCode, bool gpf2);

} // namespace pictavo
