/*
 * Serves a file's bytes as one read-only span, whether they come from a mapping, an owned copy or
 * memory the caller lends. Opening goes through a FileReader, tries a mapping once the file
 * reaches 256 KiB and falls back to copying. Mapped or owned bytes sit in a shared Storage, so
 * copies of a source share them. The cursor adds a position on top and leaves the bounds checks to
 * the source.
 */
#include "foundations/bytesource.h"

// std
#include <algorithm>
#include <new>

#include "foundations/filemapping.h"

namespace pictavo {

namespace {
// Smaller files are copied: the copy costs less than a mapping's system calls
// and page faults, and the fault handler's few places are kept for the large
// files that need them.
constexpr std::int64_t kSmallestMapped = std::int64_t { 256 } << 10;
} // namespace

// Exactly one of the two members supplies the bytes: the mapping when it is set, otherwise the
// owned string. The string must have its final content before bytes() is called, since the span
// points into it.
struct ByteSource::Storage {
    Bytes owned;
    std::unique_ptr<FileMapping> mapping;

    std::span<const std::uint8_t> bytes() const
    {
        if (mapping)
            return mapping->bytes();
        return { reinterpret_cast<const std::uint8_t*>(owned.data()), owned.size() };
    }
};

namespace {
std::unique_ptr<FileMapping> MappingOf(const FileReader& reader, InputStatus& status)
{
    if (reader.size() < kSmallestMapped)
        return nullptr;
    MappingStatus mapped = MappingStatus::Unavailable;
    std::unique_ptr<FileMapping> mapping = FileMapping::map(reader, mapped);
    // Only lack of memory is reported through status; after any other outcome a null mapping just
    // makes open copy the file.
    if (mapped == MappingStatus::NoMemory)
        status = InputStatus::NoMemory;
    return mapping;
}

// A file cut short while it is read ends where the reading ended.
bool CopyInto(Bytes& owned, const FileReader& reader)
{
    try {
        owned.resize(static_cast<std::size_t>(reader.size()));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    const std::size_t read = reader.readAt(0, { reinterpret_cast<std::uint8_t*>(owned.data()), owned.size() });
    // Without this cut, the part that was not read would remain as zero bytes and count towards
    // the size.
    owned.resize(read);
    return true;
}
} // namespace

// storage_ is declared before data_, so it is already set when data_ takes its span. The Storage
// stays put on the heap, which keeps that span valid when the source is copied or moved.
ByteSource::ByteSource(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)), data_(storage_->bytes())
{
}

std::optional<ByteSource> ByteSource::open(const std::filesystem::path& path, InputStatus& status)
{
    const std::optional<FileReader> reader = FileReader::open(path, status);
    if (!reader)
        return std::nullopt;
    auto storage = std::make_shared<Storage>();
    storage->mapping = MappingOf(*reader, status);
    // A successful FileReader::open leaves Readable here, so NoMemory can only come from
    // MappingOf.
    if (status == InputStatus::NoMemory)
        return std::nullopt;
    if (!storage->mapping && !CopyInto(storage->owned, *reader)) {
        status = InputStatus::NoMemory;
        return std::nullopt;
    }
    ByteSource source(std::move(storage));
    source.identity_ = reader->identity();
    return source;
}
std::optional<ByteSource> ByteSource::openFile(const std::filesystem::path& path)
{
    InputStatus status = InputStatus::Readable;
    return open(path, status);
}

ByteSource ByteSource::fromBytes(Bytes bytes)
{
    auto storage = std::make_shared<Storage>();
    storage->owned = std::move(bytes);
    return ByteSource(std::move(storage));
}

ByteSource ByteSource::borrowing(std::span<const std::uint8_t> bytes)
{
    return ByteSource(bytes);
}

std::uint8_t ByteSource::at(std::int64_t offset) const
{
    if (offset < 0 || offset >= size())
        return 0;
    return data_[static_cast<std::size_t>(offset)];
}

std::span<const std::uint8_t> ByteSource::slice(std::int64_t offset, std::int64_t count) const
{
    if (count <= 0 || offset >= size() || offset < 0)
        return {};
    const std::int64_t available = std::min(count, size() - offset);
    return data_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(available));
}

Bytes ByteSource::read(std::int64_t offset, std::int64_t count) const
{
    if (count <= 0)
        return {};
    Bytes bytes(static_cast<std::size_t>(count), '\0');
    const std::int64_t first = std::max<std::int64_t>(offset, 0);
    // Only the overlap with the file is copied: offset -2 and count 4 fill positions 2 and 3 with
    // file bytes 0 and 1, and positions 0 and 1 stay zero.
    const std::int64_t last = std::min<std::int64_t>(offset + count, size());
    for (std::int64_t i = first; i < last; ++i)
        bytes[static_cast<std::size_t>(i - offset)] = static_cast<char>(data_[static_cast<std::size_t>(i)]);
    return bytes;
}

std::uint8_t ByteCursor::next()
{
    if (position_ >= source_->size())
        passedEnd_ = true;
    // The position advances past the end too, where at() gives zero.
    return source_->at(position_++);
}

Bytes ByteCursor::take(std::int64_t count)
{
    if (count <= 0)
        return {};
    // Ending exactly at the end is no overrun: in 10 bytes, taking 4 from position 6 leaves the
    // flag alone, while taking 5 sets it and returns a final zero byte.
    if (position_ + count > source_->size())
        passedEnd_ = true;
    Bytes bytes = source_->read(position_, count);
    position_ += count;
    return bytes;
}

} // namespace pictavo
