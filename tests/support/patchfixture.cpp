/*
 * Draws test pictures, passes them through the program's encoder and decoder, and lays them out in
 * a fullflash image. StoredAs gives the expected picture for a type code, and SamePicture compares
 * it with what a test reads back. BuildFixtureFlash reports where it put the data, so that tests
 * can look at the image directly.
 */
#include "support/patchfixture.h"

#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "picture/pixelformat.h"

namespace pictavo::test {

// The casts wrap the sums modulo 256: red at x = 7, y = 0, seed 0 is 259, stored as 3. The same
// arguments give the same picture again.
PictureBuffer DrawnPicture(int width, int height, int seed)
{
    PictureBuffer picture;
    picture.width = static_cast<std::int16_t>(width);
    picture.height = static_cast<std::int16_t>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = Pixel { static_cast<std::uint8_t>(x * 37 + y * 11 + seed * 53),
                static_cast<std::uint8_t>(x * 5 + y * 71 + seed), static_cast<std::uint8_t>((x ^ y) * 29 + seed * 7),
                0 };
    return picture;
}

// Encoding and decoding again applies whatever the type code loses, so a test can expect exact
// equality with the result.
PictureBuffer StoredAs(const PictureBuffer& picture, int typeCode)
{
    const Bytes data = EncodePicture(picture, picture.width, picture.height, typeCode, picture.alpha);
    const ByteSource source = ByteSource::fromBytes(data);
    ByteCursor cursor(source);
    PictureBuffer stored;
    const TypeInfo type = TypeInfoFromCode(typeCode);
    (void)DecodePicture(stored, picture.number, picture.width, picture.height, type.compressed, type.depth, cursor);
    return stored;
}

bool SamePicture(const PictureBuffer& a, const PictureBuffer& b)
{
    // Besides settling unequal sizes, this keeps the loops below within both pictures.
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y)))
                return false;
    return true;
}

Bytes GpfFile(const PictureBuffer& picture, int typeCode, bool gpf2)
{
    return GpfFileBytes(picture, typeCode, gpf2);
}

FixtureFlash BuildFixtureFlash(FlashKind kind, const std::vector<StoredPicture>& pictures, std::int64_t tableOffset,
    std::int64_t dataStart, std::int64_t size)
{
    FullflashBuilder builder(kind);
    builder.tableAt(tableOffset);
    // Zero asks for the default size of the kind; another value is taken as it is.
    builder.size(size != 0 ? size : kind == FlashKind::SGold ? 4 * 1024 * 1024 : 17 * 1024 * 1024);
    FixtureFlash fixture;
    fixture.tableOffset = tableOffset;
    fixture.entrySize = builder.entrySize();
    std::int64_t offset = dataStart;
    for (const StoredPicture& stored : pictures) {
        const Bytes data = EncodePicture(
            stored.picture, stored.picture.width, stored.picture.height, stored.typeCode, stored.picture.alpha);
        FlashEntry entry;
        entry.width = stored.picture.width;
        entry.height = stored.picture.height;
        entry.type = static_cast<std::uint8_t>(stored.typeCode);
        entry.dataOffset = static_cast<std::uint32_t>(offset);
        builder.entry(entry);
        builder.bytesAt(offset, data);
        // Offsets and data are added together, so index i in both belongs to pictures[i], as does
        // table entry i.
        fixture.dataOffsets.push_back(offset);
        fixture.data.push_back(data);
        // With 400 bytes of data and a gap of 16, a picture at 0x200000 is followed by one at
        // 0x2001A0.
        offset += static_cast<std::int64_t>(data.size()) + stored.gapAfter;
    }
    fixture.image = builder.build();
    return fixture;
}

} // namespace pictavo::test
