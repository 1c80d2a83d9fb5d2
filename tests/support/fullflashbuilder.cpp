/*
 * Collects the description of a fullflash through chained setters and turns it into bytes only
 * when asked. The setters just record, so their order matters only among entries and among placed
 * bytes, where it is kept. build() is const and starts from a fresh image, so one builder can give
 * several images, with further calls in between. write() puts the same bytes into a file.
 */
#include "support/fullflashbuilder.h"

// std
#include <fstream>

namespace pictavo::test {

FullflashBuilder::FullflashBuilder(FlashKind kind) : kind_(kind)
{
    // An SGold platform byte is the first entry's second type byte, so even an
    // empty table must end with an entry whose second type byte is zero.
    afterTable_ = Bytes("\xFF\xFF\xFF\x00", 4);
    // The fixtures' S-Gold phone is a C75, the phone their patch headers name.
    identity_.model = kind == FlashKind::SGold ? Bytes("C75\0", 4) : DefaultModel(kind);
}

FullflashBuilder& FullflashBuilder::firmware(std::uint8_t value)
{
    identity_.firmware = value;
    return *this;
}
FullflashBuilder& FullflashBuilder::languagePack(const std::string& three)
{
    identity_.languagePack = three;
    return *this;
}
FullflashBuilder& FullflashBuilder::model(const Bytes& fourBytes)
{
    identity_.model = fourBytes;
    return *this;
}
FullflashBuilder& FullflashBuilder::manufacturer(const Bytes& bytes)
{
    identity_.manufacturer = bytes;
    return *this;
}
FullflashBuilder& FullflashBuilder::tableAt(std::int64_t offset)
{
    table_ = offset;
    return *this;
}
FullflashBuilder& FullflashBuilder::size(std::int64_t bytes)
{
    size_ = bytes;
    return *this;
}
FullflashBuilder& FullflashBuilder::entry(const FlashEntry& entry)
{
    entries_.push_back(entry);
    return *this;
}
FullflashBuilder& FullflashBuilder::afterTable(const Bytes& bytes)
{
    afterTable_ = bytes;
    return *this;
}

// Nothing is written yet: build() places the bytes after the identity block and the table, so a
// test can overwrite parts of either.
FullflashBuilder& FullflashBuilder::bytesAt(std::int64_t offset, const Bytes& bytes)
{
    placed_.emplace_back(offset, bytes);
    return *this;
}

FullflashBuilder& FullflashBuilder::fill(std::int64_t offset, std::int64_t length, std::uint8_t value)
{
    return bytesAt(offset, Bytes(static_cast<std::size_t>(length), static_cast<char>(value)));
}

Bytes FullflashBuilder::EntryBytes(FlashKind kind, const FlashEntry& entry)
{
    return PitEntryBytes(kind, entry);
}

Bytes FullflashBuilder::build() const
{
    // Flash that nothing below writes to stays 0xFF, the erased state.
    Bytes image(static_cast<std::size_t>(size_), '\xFF');
    WriteIdentityBlock(image, kind_, identity_, table_);
    WritePictureIndexTable(image, kind_, table_, entries_);
    // The entry count gives the first offset past the table: two 8-byte entries at 0x100000 put
    // these bytes at 0x100010.
    PutBytes(image, entryOffset(static_cast<int>(entries_.size())), afterTable_);
    // Goes in call order, so where two placements overlap the later one wins.
    for (const auto& [offset, bytes] : placed_)
        PutBytes(image, offset, bytes);
    return image;
}

std::filesystem::path FullflashBuilder::write(const std::filesystem::path& path) const
{
    const Bytes image = build();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
}

} // namespace pictavo::test
