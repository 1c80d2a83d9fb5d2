#pragma once
// Writes fullflashes of the three kinds with chosen identity fields, table
// entries, picture data, embedded files and erased areas.

// std
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundations/bytestring.h"
#include "fullflash/flashimagewriter.h"

namespace pictavo::test {

using FlashKind = pictavo::FlashKind;
using FlashEntry = pictavo::PitEntryFields;

class FullflashBuilder {
public:
    // Defaults: firmware 0x52, language pack "ru1", model "C75" (SGold),
    // "S75" (New-SGold) or "E71", manufacturer "SIEMENS", table at 0x100000,
    // 4 MiB of erased (0xFF) flash.
    explicit FullflashBuilder(FlashKind kind);

    FullflashBuilder& firmware(std::uint8_t value);
    FullflashBuilder& languagePack(const std::string& three);
    FullflashBuilder& model(const Bytes& fourBytes); // stored as given, padded with zeros to 4
    FullflashBuilder& manufacturer(const Bytes& bytes); // padded with zeros to 16
    FullflashBuilder& tableAt(std::int64_t offset);
    FullflashBuilder& size(std::int64_t bytes);
    FullflashBuilder& entry(const FlashEntry& entry);
    // Raw bytes placed right after the entries; by default FF FF FF 00, an
    // entry that ends the table by its type code.
    FullflashBuilder& afterTable(const Bytes& bytes);
    FullflashBuilder& bytesAt(std::int64_t offset, const Bytes& bytes);
    FullflashBuilder& fill(std::int64_t offset, std::int64_t length, std::uint8_t value);

    [[nodiscard]] int entrySize() const { return kind_ == FlashKind::E71 ? 12 : 8; }
    [[nodiscard]] std::int64_t tableOffset() const { return table_; }
    [[nodiscard]] std::int64_t entryOffset(int number) const { return table_ + number * entrySize(); }
    [[nodiscard]] Bytes build() const;
    std::filesystem::path write(const std::filesystem::path& path) const;

    [[nodiscard]] static Bytes EntryBytes(FlashKind kind, const FlashEntry& entry);

private:
    FlashKind kind_;
    IdentityFields identity_;
    std::int64_t table_ = 0x100000;
    std::int64_t size_ = 4 * 1024 * 1024;
    std::vector<FlashEntry> entries_;
    Bytes afterTable_;
    std::vector<std::pair<std::int64_t, Bytes>> placed_;
};

} // namespace pictavo::test
