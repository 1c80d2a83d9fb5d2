#include "foundations/bytesource.h"

// std
#include <algorithm>
#include <fstream>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define PICTAVO_HAS_MMAP 1
#endif

namespace pictavo {

struct ByteSource::Storage {
    Bytes owned;
    const std::uint8_t* mapped = nullptr;
    std::size_t mappedSize = 0;

    ~Storage()
    {
#ifdef PICTAVO_HAS_MMAP
        if (mapped != nullptr)
            munmap(const_cast<std::uint8_t*>(mapped), mappedSize);
#endif
    }

    std::span<const std::uint8_t> bytes() const
    {
        if (mapped != nullptr)
            return { mapped, mappedSize };
        return { reinterpret_cast<const std::uint8_t*>(owned.data()), owned.size() };
    }
};

ByteSource::ByteSource(std::shared_ptr<const Storage> storage) : storage_(std::move(storage)), data_(storage_->bytes())
{
}

namespace {
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}
} // namespace

std::optional<ByteSource> ByteSource::openFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    auto storage = std::make_shared<Storage>();
#ifdef PICTAVO_HAS_MMAP
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        void* address = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (address != MAP_FAILED) {
            storage->mapped = static_cast<const std::uint8_t*>(address);
            storage->mappedSize = static_cast<std::size_t>(info.st_size);
        }
    }
    ::close(fd);
    if (storage->mapped != nullptr)
        return ByteSource(std::move(storage));
#endif
    auto bytes = ReadWholeFile(path);
    if (!bytes)
        return std::nullopt;
    storage->owned = std::move(*bytes);
    return ByteSource(std::move(storage));
}

ByteSource ByteSource::fromBytes(Bytes bytes)
{
    auto storage = std::make_shared<Storage>();
    storage->owned = std::move(bytes);
    return ByteSource(std::move(storage));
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
    const std::int64_t last = std::min<std::int64_t>(offset + count, size());
    for (std::int64_t i = first; i < last; ++i)
        bytes[static_cast<std::size_t>(i - offset)] = static_cast<char>(data_[static_cast<std::size_t>(i)]);
    return bytes;
}

std::uint8_t ByteCursor::next()
{
    if (position_ >= source_->size())
        passedEnd_ = true;
    return source_->at(position_++);
}

Bytes ByteCursor::take(std::int64_t count)
{
    if (count <= 0)
        return {};
    if (position_ + count > source_->size())
        passedEnd_ = true;
    Bytes bytes = source_->read(position_, count);
    position_ += count;
    return bytes;
}

} // namespace pictavo
