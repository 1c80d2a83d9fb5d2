/*
 * Tells what stands at a path and opens regular files for reading at any offset, with one
 * implementation for Windows and one for POSIX systems. FileReader::open decides the input status,
 * and the checks for missing or present inputs are answered by opening the file and letting it go
 * again. Opening follows links, while KindAt reports the link itself. Size and identity are taken
 * once at opening, and copies of a reader share one open file.
 */
#include "foundations/fileinfo.h"

// std
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pictavo {

bool OccupiedByFile(const std::filesystem::path& path)
{
    const PathKind kind = KindAt(path);
    return kind == PathKind::File || kind == PathKind::Link;
}

std::size_t SpanBytes::readAt(std::int64_t offset, std::span<std::uint8_t> into) const
{
    // This check must come first: the unsigned subtraction below would wrap around for an offset
    // beyond the end.
    if (offset < 0 || offset >= size())
        return 0;
    const std::size_t count = std::min(into.size(), bytes_.size() - static_cast<std::size_t>(offset));
    std::memcpy(into.data(), bytes_.data() + offset, count);
    return count;
}

InputStatus CheckInput(const std::filesystem::path& path)
{
    InputStatus status = InputStatus::Readable;
    // The reader is kept only until the return, which closes the file again; the status is all
    // that is wanted.
    const std::optional<FileReader> reader = FileReader::open(path, status);
    return status;
}

#ifdef _WIN32
// Copies of a reader share this stream and its position, so readAt has to seek before it reads.
struct FileReader::Opened {
    mutable std::ifstream in;
};

// The volume and the file's index on it, as the file system keeps them: a
// path in other letter case, in short 8.3 form or through a link names the
// same file, which a comparison of path texts would miss.
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path)
{
    // Asking for attributes only, with all sharing allowed, avoids conflicts with programs that
    // have the file open. The backup flag is what lets CreateFileW open a folder as well.
    const HANDLE file
        = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information {};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    // The two 32-bit halves form one index: high 1 and low 2 give 0x100000002.
    return FileIdentity { information.dwVolumeSerialNumber,
        (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow };
}

PathKind KindAt(const std::filesystem::path& path)
{
    std::error_code error;
    switch (std::filesystem::symlink_status(path, error).type()) {
    case std::filesystem::file_type::regular:
        return PathKind::File;
    case std::filesystem::file_type::symlink:
        return PathKind::Link;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
        return PathKind::Missing;
    default:
        return error ? PathKind::Missing : PathKind::Other;
    }
}

std::optional<FileReader> FileReader::open(const std::filesystem::path& path, InputStatus& status)
{
    std::error_code error;
    const std::filesystem::file_status kind = std::filesystem::status(path, error);
    if (!std::filesystem::exists(kind)) {
        status = InputStatus::Missing;
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(kind)) {
        status = InputStatus::NotAFile;
        return std::nullopt;
    }
    auto opened = std::make_shared<Opened>();
    opened->in.open(path, std::ios::binary);
    const auto size = std::filesystem::file_size(path, error);
    if (!opened->in.is_open() || error) {
        status = InputStatus::Unreadable;
        return std::nullopt;
    }
    status = InputStatus::Readable;
    return FileReader(std::move(opened), static_cast<std::int64_t>(size), IdentityOf(path).value_or(FileIdentity {}));
}

std::size_t FileReader::readAt(std::int64_t offset, std::span<std::uint8_t> into) const
{
    if (offset < 0 || offset >= size_)
        return 0;
    // A read that ran into the end leaves the stream's fail bit set, and seekg would then do
    // nothing.
    opened_->in.clear();
    opened_->in.seekg(offset);
    opened_->in.read(reinterpret_cast<char*>(into.data()), static_cast<std::streamsize>(into.size()));
    return static_cast<std::size_t>(std::max<std::streamsize>(opened_->in.gcount(), 0));
}
#else
// The descriptor closes when the last reader sharing it goes. When opening fails it is still
// negative, and close merely returns an error.
struct FileReader::Opened {
    int descriptor = -1;
    ~Opened() { ::close(descriptor); }
};

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity { static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino) };
}

PathKind KindAt(const std::filesystem::path& path)
{
    struct stat info { };
    // What cannot be looked at cannot be created either: a write there then
    // fails with its own message.
    if (::lstat(path.c_str(), &info) != 0)
        return PathKind::Missing;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    if (S_ISLNK(info.st_mode))
        return PathKind::Link;
    return PathKind::Other;
}

std::optional<FileReader> FileReader::open(const std::filesystem::path& path, InputStatus& status)
{
    // A device is never opened (opening some has effects), nor a FIFO; what
    // is put there between this look and the open is refused by the status
    // check after it, and O_NONBLOCK keeps that open from waiting for a
    // FIFO's writer.
    struct stat before { };
    // A failing stat is not reported here: the open below fails in its turn, and its errno tells a
    // missing file from an unreadable one.
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        status = InputStatus::NotAFile;
        return std::nullopt;
    }
    auto opened = std::make_shared<Opened>();
    opened->descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened->descriptor < 0) {
        // ENOTDIR means that a part of the path used as a folder is not one, as in "a.bin/b" where
        // a.bin is a file, so nothing can stand there.
        status = errno == ENOENT || errno == ENOTDIR ? InputStatus::Missing : InputStatus::Unreadable;
        return std::nullopt;
    }
    struct stat info { };
    // Asking the descriptor instead of the path ties type, size and identity to the file really
    // opened, even if another one has taken its name since.
    if (::fstat(opened->descriptor, &info) != 0) {
        status = InputStatus::Unreadable;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        status = InputStatus::NotAFile;
        return std::nullopt;
    }
    status = InputStatus::Readable;
    const FileIdentity identity { static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino) };
    return FileReader(std::move(opened), static_cast<std::int64_t>(info.st_size), identity);
}

std::size_t FileReader::readAt(std::int64_t offset, std::span<std::uint8_t> into) const
{
    if (offset < 0 || offset >= size_)
        return 0;
    // Limited by the size at opening: with 100 bytes, offset 90 and a buffer of 64, 10 are wanted.
    // Bytes appended later are not read.
    const std::size_t wanted = std::min<std::size_t>(into.size(), static_cast<std::size_t>(size_ - offset));
    std::size_t done = 0;
    while (done < wanted) {
        // pread may deliver less than asked, hence the loop. It takes its own offset and leaves
        // the descriptor's position alone, so readers sharing the descriptor do not disturb each
        // other.
        const ssize_t count
            = ::pread(opened_->descriptor, into.data() + done, wanted - done, static_cast<off_t>(offset) + done);
        // A signal interrupted the call before any byte was read, so the same read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the file has become shorter since opening. An error ends the loop in the same
        // way, and the caller sees only a smaller count.
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// Valid only while this reader or a copy of it lives; the caller must not close it.
int FileReader::descriptor() const
{
    return opened_->descriptor;
}
#endif

FileReader::FileReader(std::shared_ptr<Opened> opened, std::int64_t size, FileIdentity identity)
    : opened_(std::move(opened)), size_(size), identity_(identity)
{
}

bool FileMissing(const std::filesystem::path& path)
{
    return CheckInput(path) != InputStatus::Readable;
}

bool InputPresent(const std::filesystem::path& path)
{
    // Not the opposite of FileMissing: for a folder or an unreadable file both return true.
    return CheckInput(path) != InputStatus::Missing;
}

void RemoveFile(const std::filesystem::path& path)
{
    // With an error code passed in, remove reports file system errors there instead of throwing. A
    // link is deleted itself, not its target.
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace pictavo
