#pragma once
// Read-only access to a file's bytes: a read before the start or past the end
// yields zero bytes, so no parser can step outside. Large files are mapped
// rather than copied, so opening one reads only the pages that are looked at;
// a file replaced on disk afterwards (as every writer of the program replaces
// one) changes nothing here, and one cut short reads zero bytes past its new
// end.

// std
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "foundations/bytestring.h"
#include "foundations/fileinfo.h"

namespace pictavo {

class ByteSource {
public:
    // The whole file, which must be a regular one; nullopt with the reason in
    // status when it cannot be read, or cannot be held in memory.
    [[nodiscard]] static std::optional<ByteSource> open(const std::filesystem::path& path, InputStatus& status);
    [[nodiscard]] static std::optional<ByteSource> openFile(const std::filesystem::path& path);
    [[nodiscard]] static ByteSource fromBytes(Bytes bytes);
    // Reads bytes held elsewhere without copying them: the caller keeps them
    // alive, unchanged, as long as this or a copy of it stands.
    [[nodiscard]] static ByteSource borrowing(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::int64_t size() const { return static_cast<std::int64_t>(data_.size()); }
    [[nodiscard]] std::span<const std::uint8_t> view() const { return data_; }
    [[nodiscard]] std::uint8_t at(std::int64_t offset) const;
    // count bytes from offset; bytes outside the file read as zero.
    [[nodiscard]] Bytes read(std::int64_t offset, std::int64_t count) const;
    // The bytes inside the file from offset, at most count of them.
    [[nodiscard]] std::span<const std::uint8_t> slice(std::int64_t offset, std::int64_t count) const;
    // The file the bytes were read from; nullopt for bytes made in memory.
    [[nodiscard]] const std::optional<FileIdentity>& identity() const { return identity_; }

private:
    struct Storage;
    explicit ByteSource(std::shared_ptr<const Storage> storage);
    explicit ByteSource(std::span<const std::uint8_t> borrowed) : data_(borrowed) { }
    std::shared_ptr<const Storage> storage_;
    std::span<const std::uint8_t> data_;
    std::optional<FileIdentity> identity_;
};

// A position in a ByteSource that moves forward as bytes are taken, like a
// file opened for binary reading; it remembers whether a read passed the end.
class ByteCursor {
public:
    explicit ByteCursor(const ByteSource& source, std::int64_t position = 0) : source_(&source), position_(position) { }

    [[nodiscard]] std::int64_t position() const { return position_; }
    void seek(std::int64_t position) { position_ = position; }
    void skip(std::int64_t count) { position_ += count; }
    [[nodiscard]] bool atEnd() const { return position_ >= source_->size(); }
    [[nodiscard]] bool passedEnd() const { return passedEnd_; }
    void clearPassedEnd() { passedEnd_ = false; }

    std::uint8_t next();
    Bytes take(std::int64_t count);
    const ByteSource& source() const { return *source_; }

private:
    const ByteSource* source_;
    std::int64_t position_;
    bool passedEnd_ = false;
};

} // namespace pictavo
