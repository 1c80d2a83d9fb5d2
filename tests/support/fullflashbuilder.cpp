#include "support/fullflashbuilder.h"

// std
#include <fstream>

namespace pictavo::test {

namespace {
void Put(Bytes& image, std::int64_t offset, const Bytes& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        if (at >= 0 && at < static_cast<std::int64_t>(image.size()))
            image[static_cast<std::size_t>(at)] = bytes[i];
    }
}

Bytes Padded(Bytes bytes, std::size_t length)
{
    bytes.resize(length, '\0');
    return bytes;
}

constexpr std::int64_t kIdentityPointer = 0x8FD08;
constexpr std::int64_t kNewSGoldPointer = 0x90000;
constexpr std::uint8_t kNewSGoldK = 0x40; // the table pointer then lies at p + 20
} // namespace

FullflashBuilder::FullflashBuilder(FlashKind kind) : kind_(kind)
{
    // An SGold platform byte is the first entry's second type byte, so even an
    // empty table must end with an entry whose second type byte is zero.
    afterTable_ = Bytes("\xFF\xFF\xFF\x00", 4);
    model_ = kind == FlashKind::SGold ? Bytes("C75\0", 4) : kind == FlashKind::NewSGold ? Bytes("S75\0", 4) : Bytes("E71\0", 4);
}

FullflashBuilder& FullflashBuilder::firmware(std::uint8_t value) { firmware_ = value; return *this; }
FullflashBuilder& FullflashBuilder::languagePack(const std::string& three) { languagePack_ = three; return *this; }
FullflashBuilder& FullflashBuilder::model(const Bytes& fourBytes) { model_ = Padded(fourBytes, 4); return *this; }
FullflashBuilder& FullflashBuilder::manufacturer(const Bytes& bytes) { manufacturer_ = bytes; return *this; }
FullflashBuilder& FullflashBuilder::tableAt(std::int64_t offset) { table_ = offset; return *this; }
FullflashBuilder& FullflashBuilder::size(std::int64_t bytes) { size_ = bytes; return *this; }
FullflashBuilder& FullflashBuilder::entry(const FlashEntry& entry) { entries_.push_back(entry); return *this; }
FullflashBuilder& FullflashBuilder::afterTable(const Bytes& bytes) { afterTable_ = bytes; return *this; }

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
    const Bytes address = LittleEndianBytes(0xA0000000u + entry.dataOffset, 4);
    if (kind == FlashKind::E71)
        return LittleEndianBytes(static_cast<std::uint16_t>(entry.width), 2) +
               LittleEndianBytes(static_cast<std::uint16_t>(entry.height), 2) + static_cast<char>(entry.type) +
               static_cast<char>(entry.secondType) + LittleEndianBytes(entry.uninterpreted, 2) + address;
    return Bytes{static_cast<char>(entry.width), static_cast<char>(entry.height), static_cast<char>(entry.type),
                 static_cast<char>(entry.secondType)} +
           address;
}

Bytes FullflashBuilder::build() const
{
    Bytes image(static_cast<std::size_t>(size_), '\xFF');
    Put(image, 0x8FC50, Bytes(1, static_cast<char>(firmware_)));
    Put(image, 0x8FC60, languagePack_.substr(0, 3));
    Put(image, 0x8FC70, model_);
    Put(image, 0x8FC80, Padded(manufacturer_, 16));
    if (kind_ == FlashKind::SGold) {
        // The table starts 28 bytes after the identity pointer's target; the
        // platform byte p + 31 is the first entry's second type byte.
        Put(image, kIdentityPointer, LittleEndianBytes(0xA0000000u + static_cast<std::uint32_t>(table_ - 28), 4));
    } else {
        Put(image, kIdentityPointer, LittleEndianBytes(0xA0000000u + kNewSGoldPointer, 4));
        Put(image, kNewSGoldPointer + 31, Bytes(1, '\x01'));
        Put(image, kNewSGoldPointer + 48, Bytes(1, static_cast<char>(kNewSGoldK)));
        Put(image, kNewSGoldPointer - 44 + kNewSGoldK, LittleEndianBytes(0xA0000000u + static_cast<std::uint32_t>(table_), 4));
    }
    for (std::size_t n = 0; n < entries_.size(); ++n)
        Put(image, entryOffset(static_cast<int>(n)), EntryBytes(kind_, entries_[n]));
    Put(image, entryOffset(static_cast<int>(entries_.size())), afterTable_);
    for (const auto& [offset, bytes] : placed_)
        Put(image, offset, bytes);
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
