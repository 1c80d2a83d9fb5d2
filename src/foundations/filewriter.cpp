/*
 * Writes a file by filling a randomly named sibling in the target's folder and renaming it over
 * the target. The constructor refuses unsuitable targets or creates the sibling, append() fills
 * it, readBack() may close and reopen it for checking, and commit() closes it if needed and
 * renames it. The flags open_ and closed_ carry the state between these calls: open, complete, or
 * neither once it was renamed or discarded. Once a sibling exists, a failure goes through
 * discard(), which removes it and leaves Failed in status_. Siblings of ended processes are
 * recognised by name and swept separately.
 */
#include "foundations/filewriter.h"

// std
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fstream>
#include <functional>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "foundations/hextext.h"
#include "foundations/interruptcleanup.h"
#include "foundations/processid.h"

namespace pictavo {

namespace {
// Guessing the name would let another user plant a link there first; the
// exclusive create refuses one anyway, and the attempts bound the retries.
constexpr int kNameAttempts = 16;
// With two dots, 8 process digits, a dash, 16 random digits and the ending, a name cut to 200
// becomes 232 long.
constexpr std::size_t kLongestKeptName = 200;
constexpr std::string_view kPartEnding = ".part";
// The process id in hex of one width: names of one length whatever the id.
constexpr int kProcessDigits = 8;

std::filesystem::path SiblingName(const std::filesystem::path& target)
{
    static thread_local std::mt19937_64 random { std::random_device {}() };
    std::filesystem::path sibling = target;
    // Cut so that the sibling's name stays within the longest name a folder holds.
    const std::string name = target.filename().string().substr(0, kLongestKeptName);
    sibling.replace_filename("." + name + "." + HexText(static_cast<std::uint64_t>(ThisProcess()), kProcessDigits) + "-"
        + HexText(random(), 16) + std::string(kPartEnding));
    return sibling;
}

bool IsHexDigits(std::string_view text)
{
    return std::all_of(
        text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The process id in a sibling's name ".NAME.PID-RANDOM.part", PID and RANDOM
// in upper-case hex; nullopt for any other name.
std::optional<long long> WriterOfPart(std::string_view name)
{
    constexpr std::size_t kRandomDigits = 16;
    // At least 26 characters, which keeps the cuts below and the back() call within the text.
    if (name.size() < 1 + 1 + 1 + 1 + 1 + kRandomDigits + kPartEnding.size() || name.front() != '.'
        || !name.ends_with(kPartEnding))
        return std::nullopt;
    name.remove_suffix(kPartEnding.size());
    if (!IsHexDigits(name.substr(name.size() - kRandomDigits)))
        return std::nullopt;
    name.remove_suffix(kRandomDigits);
    if (name.back() != '-')
        return std::nullopt;
    name.remove_suffix(1);
    // NAME may hold dots itself, so the last one counts: .a.txt.000004D2-0123456789ABCDEF.part
    // gives 1234. A dot before index 2 would mean an empty NAME.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < 2)
        return std::nullopt;
    long long pid = 0;
    const std::string_view digits = name.substr(dot + 1);
    if (digits.size() < static_cast<std::size_t>(kProcessDigits) || !IsHexDigits(digits))
        return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0)
        return std::nullopt;
    return pid;
}

bool IsInput(const std::filesystem::path& target, std::span<const FileIdentity> inputs)
{
    const std::optional<FileIdentity> identity = IdentityOf(target);
    return identity && std::find(inputs.begin(), inputs.end(), *identity) != inputs.end();
}
} // namespace

void RemovePartsOfEndedProcesses(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<long long> pid = WriterOfPart(entry.path().filename().string());
        // This process's own siblings may still be in use, so they stay. The kind is looked up
        // last, only for names that match.
        if (pid && *pid != ThisProcess() && !ProcessRuns(*pid) && KindAt(entry.path()) == PathKind::File)
            RemoveFile(entry.path());
    }
}

WriteStatus WriteFileSafely(
    const std::filesystem::path& target, std::string_view bytes, std::span<const FileIdentity> inputs)
{
    FileWriter writer(target, inputs);
    // The result can go unread: after a refused target or a failed write, commit() finds neither
    // flag set and returns the stored status.
    writer.append(bytes);
    return writer.commit();
}

#ifdef _WIN32
struct FileWriter::Stream {
    std::ofstream out;
};

bool FileWriter::createSibling()
{
    for (int attempt = 0; attempt < kNameAttempts && !open_; ++attempt) {
        sibling_ = SiblingName(target_);
        if (KindAt(sibling_) != PathKind::Missing)
            continue;
        stream_ = new Stream;
        stream_->out.open(sibling_, std::ios::binary);
        open_ = stream_->out.is_open();
        if (!open_) {
            delete stream_;
            stream_ = nullptr;
        }
    }
    return open_;
}

bool FileWriter::append(std::string_view bytes)
{
    if (!open_)
        return false;
    stream_->out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream_->out)
        discard();
    return open_;
}

bool FileWriter::closeSibling()
{
    stream_->out.close();
    const bool closed = !stream_->out.fail();
    delete stream_;
    stream_ = nullptr;
    open_ = false;
    // Set before discard(), which removes the sibling only while closed_ holds.
    closed_ = true;
    if (!closed)
        discard();
    return closed;
}

bool FileWriter::renameSibling()
{
    std::error_code error;
    std::filesystem::rename(sibling_, target_, error);
    return !error;
}

void FileWriter::discard()
{
    if (open_) {
        delete stream_;
        stream_ = nullptr;
        open_ = false;
        closed_ = true;
    }
    if (closed_) {
        std::error_code error;
        std::filesystem::remove(sibling_, error);
    }
    closed_ = false;
    status_ = WriteStatus::Failed;
}
#else
namespace {
// The mode a new file gets, the umask applied; a file that replaces one of
// ours keeps that one's permission bits, so a private file stays private.
void KeepPermissionsOf(const std::filesystem::path& target, int descriptor)
{
    struct stat info { };
    // lstat sees a link itself, so the mode of the file it leads to is not copied; the mask drops
    // the set-id and sticky bits.
    if (::lstat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid())
        ::fchmod(descriptor, info.st_mode & 0777);
}
} // namespace

bool FileWriter::createSibling()
{
    for (int attempt = 0; attempt < kNameAttempts && descriptor_ < 0; ++attempt) {
        sibling_ = SiblingName(target_);
        descriptor_ = ::open(sibling_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a taken name is worth another try; a missing folder or a denied access would fail
        // again.
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    open_ = descriptor_ >= 0;
    if (open_)
        KeepPermissionsOf(target_, descriptor_);
    return open_;
}

bool FileWriter::append(std::string_view bytes)
{
    while (open_ && !bytes.empty()) {
        // write() may take fewer bytes than asked: if it takes 4 of 10, the loop offers the other
        // 6. Zero counts as a failure, so the loop cannot spin.
        const ssize_t done = ::write(descriptor_, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            discard();
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return open_;
}

bool FileWriter::closeSibling()
{
    // A full disk often shows only here, when the last blocks are flushed.
    const int closed = ::close(descriptor_);
    descriptor_ = -1;
    open_ = false;
    closed_ = true;
    if (closed != 0)
        discard();
    return closed == 0;
}

bool FileWriter::renameSibling()
{
    return ::rename(sibling_.c_str(), target_.c_str()) == 0;
}

// An open sibling is first turned into a closed one, then removed by name. With neither flag set
// no file is touched, so a repeated call only sets the status.
void FileWriter::discard()
{
    if (open_) {
        ::close(descriptor_);
        descriptor_ = -1;
        open_ = false;
        closed_ = true;
    }
    if (closed_)
        ::unlink(sibling_.c_str());
    closed_ = false;
    status_ = WriteStatus::Failed;
}
#endif

FileWriter::FileWriter(std::filesystem::path target, std::span<const FileIdentity> inputs) : target_(std::move(target))
{
    if (KindAt(target_) == PathKind::Other)
        status_ = WriteStatus::NotAFile;
    else if (IsInput(target_, inputs))
        status_ = WriteStatus::IsAnInput;
    else if (!createSibling())
        status_ = WriteStatus::Failed;
    if (open_)
        interruptEntry_ = RemoveOnInterrupt(sibling_);
}

std::optional<FileReader> FileWriter::readBack()
{
    if (open_ && !closeSibling())
        return std::nullopt;
    if (!closed_)
        return std::nullopt;
    InputStatus status = InputStatus::Readable;
    std::optional<FileReader> written = FileReader::open(sibling_, status);
    if (!written)
        discard();
    return written;
}

// status_ starts as Written and changes only on refusal or failure, so an early return hands back
// the reason, and a repeated commit() the earlier success.
WriteStatus FileWriter::commit()
{
    if (open_ && !closeSibling())
        return status_;
    if (!closed_)
        return status_;
    if (!renameSibling()) {
        discard();
        return status_;
    }
    // The sibling now stands under the target's name; a flag left set would send the destructor
    // into discard().
    closed_ = false;
    // kNoEntry takes the entry's place, since the freed slot may soon belong to another writer and
    // the destructor must not free it again.
    ForgetOnInterrupt(std::exchange(interruptEntry_, kNoEntry));
    return status_;
}

FileWriter::~FileWriter()
{
    if (open_ || closed_)
        discard();
    // Comes after discard(), so the sibling stays listed until its removal has been tried.
    ForgetOnInterrupt(interruptEntry_);
}

} // namespace pictavo
