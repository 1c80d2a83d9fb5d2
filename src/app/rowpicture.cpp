/*
 * Decodes a list row's picture into the caller's buffer and describes it. Both public functions go
 * through DecodeRow, which picks the source, a marked row's replacement file or the open
 * fullflash, and reports the fields it used in a head. The description relies on that head even
 * when decoding fails.
 */
#include "app/rowpicture.h"

#include "app/pictureview.h"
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

// What a picture says of itself: a table entry's fields, or a replacement
// file's header.
struct PictureHead {
    std::string numberText;
    int number = 0;
    int width = 0;
    int height = 0;
    int typeCode = 0;
};

// Decodes the row's picture. The head is filled whenever the row exists:
// from a readable replacement file's header, else from the table entry.
bool DecodeRow(const Program& program, int row, PictureBuffer& into, std::optional<PictureHead>& head)
{
    const PictureRow* entry = program.row(row);
    if (entry == nullptr)
        return false;
    // Filled before anything can fail, so that a row whose data is unreadable can still be
    // described.
    head
        = PictureHead { RowNumberText(entry->position), entry->position, entry->width, entry->height, entry->typeCode };
    if (program.replacements.marked(entry->position)) {
        const auto path = program.replacements.pictureFile(row);
        const std::optional<ByteSource> file = path ? ByteSource::openFile(*path) : std::nullopt;
        // A marked row whose file cannot be opened fails here; it does not fall back to the
        // picture in the fullflash.
        if (!file)
            return false;
        ByteCursor data(*file);
        const auto header = ReadGpfHeader(data);
        // Checked before the head is replaced, so a bad header leaves the table entry's fields in
        // it.
        if (!header || !GpfHeaderFitsBuffer(*header) || header->width <= 0 || header->height <= 0)
            return false;
        head = PictureHead { std::to_string(header->number), header->number, header->width, header->height,
            header->typeCode };
        // The decoder goes on with the cursor that read the header, using the header's size and
        // type, which may differ from the table entry's.
        return Decoded(into, head->number, head->width, head->height, head->typeCode, data);
    }
    // The file is dereferenced below, so a closed fullflash must stop here.
    if (!program.flash.isOpen())
        return false;
    ByteCursor data(*program.flash.file, entry->dataOffset);
    return Decoded(into, head->number, head->width, head->height, head->typeCode, data);
}
} // namespace

bool DecodeRowPicture(const Program& program, int row, PictureBuffer& into)
{
    // Required by DecodeRow but of no use to this caller.
    std::optional<PictureHead> head;
    return DecodeRow(program, row, into, head);
}

std::string RowDescription(const Program& program, int row, PictureBuffer& scratch)
{
    std::optional<PictureHead> head;
    const bool decoded = DecodeRow(program, row, scratch, head);
    // The head is empty only when the row does not exist.
    if (!head)
        return {};
    const TypeInfo type = TypeInfoFromCode(head->typeCode);
    // The data size is taken from the scratch buffer only after a successful decode; otherwise the
    // buffer says nothing about this row. A replacement with a good header but undecodable data is
    // described by its header, without a size.
    if (decoded)
        return PictureDescription(
            program.catalogue, head->numberText, head->width, head->height, type, scratch.dataSize);
    return EntryDescription(program.catalogue, head->numberText, head->width, head->height, type);
}

} // namespace pictavo
