#pragma once
// What stands at a path, and reading inputs safely: only regular files are
// opened, so a FIFO never blocks a command and a device is never read, and a
// file that shrinks while it is read gives fewer bytes, never a signal.

// std
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

namespace pictavo {

// Which file a path names, links followed: two paths name the same file when
// these agree.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

[[nodiscard]] std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path);

// What stands at a path, the link itself when it is one.
enum class PathKind { Missing, File, Link, Other };

[[nodiscard]] PathKind KindAt(const std::filesystem::path& path);

// Whether the path holds something the overwrite question is about: a file,
// or a link (even a dangling one), which a write would replace.
[[nodiscard]] bool OccupiedByFile(const std::filesystem::path& path);

enum class InputStatus {
    Readable,
    Missing,
    NotAFile, // a folder, FIFO, device or socket
    Unreadable, // no permission, or reading failed
    NoMemory, // readable, but there is no room to hold it in memory
};

// Bytes read at any offset; a read past the end gives fewer bytes.
class RandomAccessBytes {
public:
    virtual ~RandomAccessBytes() = default;
    [[nodiscard]] virtual std::int64_t size() const = 0;
    // The bytes from offset into the buffer; how many were read.
    [[nodiscard]] virtual std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) const = 0;
};

class SpanBytes final : public RandomAccessBytes {
public:
    explicit SpanBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) { }
    [[nodiscard]] std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    [[nodiscard]] std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) const override;

private:
    std::span<const std::uint8_t> bytes_;
};

// An input file opened read-only; its size is the one it had when opened.
class FileReader final : public RandomAccessBytes {
public:
    struct Opened;
    // nullopt with the reason in status when the path is not a readable file.
    [[nodiscard]] static std::optional<FileReader> open(const std::filesystem::path& path, InputStatus& status);

    [[nodiscard]] std::int64_t size() const override { return size_; }
    [[nodiscard]] std::size_t readAt(std::int64_t offset, std::span<std::uint8_t> into) const override;
    [[nodiscard]] const FileIdentity& identity() const { return identity_; }
#ifndef _WIN32
    // The open file, for a mapping of it; it stays the reader's.
    [[nodiscard]] int descriptor() const;
#endif

private:
    FileReader(std::shared_ptr<Opened> opened, std::int64_t size, FileIdentity identity);

    std::shared_ptr<Opened> opened_;
    std::int64_t size_ = 0;
    FileIdentity identity_;
};

// Whether the path could be opened as an input, without reading it.
[[nodiscard]] InputStatus CheckInput(const std::filesystem::path& path);

// True when the path is no regular file that can be opened for reading.
[[nodiscard]] bool FileMissing(const std::filesystem::path& path);

// True when anything stands at the path, readable or not (a link to nothing
// is missing). Looking among candidate names, a folder, FIFO or unreadable
// file named like one must stop the search, not pass for a missing file.
[[nodiscard]] bool InputPresent(const std::filesystem::path& path);

// Deletes the file when it exists; errors are ignored, the caller decides
// whether a file still standing matters.
void RemoveFile(const std::filesystem::path& path);

} // namespace pictavo
