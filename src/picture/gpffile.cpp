/*
 * Converts between a picture in the buffer and the bytes of a single-picture file. Reading and
 * writing mirror each other field by field, so a change to the header layout has to be made in
 * both. The gpf2 flag, set from the magic on reading, decides how wide the size fields are and how
 * much filler follows. The pixel data itself is left to DecodePicture and EncodePicture, which
 * take the header's type code apart through TypeInfoFromCode.
 */
#include "picture/gpffile.h"

#include "foundations/bytestring.h"
#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "picture/pixelformat.h"

namespace pictavo {

std::optional<GpfHeader> ReadGpfHeader(ByteCursor& file)
{
    const Bytes magic = file.take(16);
    GpfHeader header;
    if (magic == kGpf2Magic)
        header.gpf2 = true;
    else if (magic != kGpfMagic)
        return std::nullopt;
    header.number = static_cast<std::int16_t>(LittleEndian(file.take(2)));
    file.skip(2);
    if (header.gpf2) {
        header.width = static_cast<std::int16_t>(LittleEndian(file.take(2)));
        header.height = static_cast<std::int16_t>(LittleEndian(file.take(2)));
    } else {
        header.width = file.next();
        header.height = file.next();
    }
    header.typeCode = static_cast<std::int16_t>(LittleEndian(file.take(2)));
    // The filler brings both layouts to 32 bytes: 16+2+2+4+2+6 for GPF2, 16+2+2+2+2+8 for GPF.
    file.skip(header.gpf2 ? 6 : 8);
    return header;
}

bool GpfFileCutShort(const ByteSource& file)
{
    ByteCursor cursor(file);
    const std::optional<GpfHeader> header = ReadGpfHeader(cursor);
    if (!header)
        return false;
    if (cursor.passedEnd())
        return true;
    const TypeInfo type = TypeInfoFromCode(header->typeCode);
    PictureBuffer scratch;
    // Decoding into a scratch buffer finds where the data end, since compressed data have no
    // stored length. A refused size or depth leaves the cursor unmoved and gives false.
    return DecodePicture(scratch, header->number, header->width, header->height, type.compressed, type.depth, cursor)
        == DecodeStatus::Decoded
        && cursor.passedEnd();
}

Bytes GpfHeaderBytes(const GpfHeader& header)
{
    Bytes bytes = header.gpf2 ? kGpf2Magic : kGpfMagic;
    bytes += LittleEndianBytes(static_cast<std::uint16_t>(header.number), 2);
    bytes += ZeroBytes(2);
    if (header.gpf2) {
        bytes += LittleEndianBytes(static_cast<std::uint16_t>(header.width), 2);
        bytes += LittleEndianBytes(static_cast<std::uint16_t>(header.height), 2);
    } else {
        // A GPF holds one byte per size; larger sizes are stored as 255.
        bytes += static_cast<char>(header.width >= 255 ? 255 : header.width);
        bytes += static_cast<char>(header.height >= 255 ? 255 : header.height);
    }
    bytes += LittleEndianBytes(static_cast<std::uint16_t>(header.typeCode), 2);
    bytes += ZeroBytes(header.gpf2 ? 6 : 8);
    return bytes;
}

bool GpfHeaderFitsBuffer(const GpfHeader& header)
{
    // The cast turns a negative size into a large one, so -1 counts as 65535 and does not fit;
    // zero passes.
    return static_cast<std::uint16_t>(header.width) <= kBufferColumns
        && static_cast<std::uint16_t>(header.height) <= kBufferRows;
}

Bytes PaddingTo16(std::int64_t length)
{
    // For example, length 40 leaves 8 and gets 8 zero bytes; length 48 gets none.
    const int rest = static_cast<int>(length % 16);
    return ZeroBytes(rest == 0 ? 0 : 16 - rest);
}

bool IsGpf2Name(const std::string& path)
{
    return HasExtension(path, ".gpf2");
}

Bytes GpfFileBytes(const PictureBuffer& buffer, int typeCode, bool gpf2)
{
    const GpfHeader header { buffer.width, buffer.height, static_cast<std::int16_t>(typeCode), buffer.number, gpf2 };
    Bytes file = GpfHeaderBytes(header);
    // A type code without a depth adds nothing here, leaving just the header.
    file += EncodePicture(buffer, buffer.width, buffer.height, typeCode, buffer.alpha);
    file += PaddingTo16(static_cast<std::int64_t>(file.size()));
    return file;
}

} // namespace pictavo
