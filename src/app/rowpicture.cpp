#include "app/rowpicture.h"

#include "foundations/bytesource.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "picture/pixelformat.h"

namespace pictavo {

namespace {
bool Decoded(PictureBuffer& into, int number, int width, int height, int typeCode, ByteCursor& data)
{
    const TypeInfo type = TypeInfoFromCode(typeCode);
    return DecodePicture(into, static_cast<std::int16_t>(number), width, height, type.compressed, type.depth, data)
        == DecodeStatus::Decoded;
}

bool DecodeReplacement(const Program& program, int row, PictureBuffer& into)
{
    const auto path = program.replacements.pictureFile(row);
    const std::optional<ByteSource> file = path ? ByteSource::openFile(*path) : std::nullopt;
    if (!file)
        return false;
    ByteCursor data(*file);
    const auto header = ReadGpfHeader(data);
    if (!header || !GpfHeaderFitsBuffer(*header) || header->width <= 0 || header->height <= 0)
        return false;
    return Decoded(into, header->number, header->width, header->height, header->typeCode, data);
}
} // namespace

bool DecodeRowPicture(const Program& program, int row, PictureBuffer& into)
{
    const PictureRow* entry = program.row(row);
    if (entry == nullptr)
        return false;
    if (entry->bold)
        return DecodeReplacement(program, row, into);
    if (!program.flash.isOpen())
        return false;
    ByteCursor data(*program.flash.file, entry->dataOffset);
    return Decoded(into, entry->position, entry->width, entry->height, entry->typeCode, data);
}

} // namespace pictavo
