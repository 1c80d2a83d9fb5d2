/*
 * Chooses a base folder, makes one randomly named folder in it for this process and removes that
 * folder again at exit. The base and the process folder are function-level statics, so the first
 * call decides each and later calls return the same answer, a failure included. TemporaryFolder
 * goes through them unless it was given a folder of its own. A flag beside them lets a caller ask
 * for the folder without causing it to be made. Folders left by earlier runs are recognised by the
 * process id in their names.
 */
#include "foundations/tempfolder.h"

// std
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "foundations/hextext.h"
#include "foundations/interruptcleanup.h"
#include "foundations/processid.h"

namespace pictavo {

namespace {
constexpr std::string_view kFolderPrefix = "pictavo-";
constexpr int kNameAttempts = 16;
// Set once this process's folder was made or found impossible to make.
std::atomic<bool> processFolderTried { false };

std::optional<std::filesystem::path> EnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so the caller moves on to its next choice.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::string ProcessFolderName(long long pid)
{
    // Each thread seeds a generator of its own, so no lock is needed.
    static thread_local std::mt19937_64 random { std::random_device {}() };
    // For process 4242 the name starts with "pictavo-4242-". ProcessOfFolder reads the id back
    // from there, so the two must change together.
    return std::string(kFolderPrefix) + std::to_string(pid) + "-" + HexText(random(), 16);
}

// The process id a folder name holds; nullopt for a name this program did
// not make.
std::optional<long long> ProcessOfFolder(const std::string& name)
{
    if (name.compare(0, kFolderPrefix.size(), kFolderPrefix) != 0)
        return std::nullopt;
    const char* first = name.data() + kFolderPrefix.size();
    const char* last = name.data() + name.size();
    long long pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    // A dash must follow the digits: "pictavo-1000", the shape of the per-user base, ends right
    // after them and is refused. Ids of 0 or less are refused because kill takes them for groups
    // of processes, not for one.
    if (error != std::errc() || end == first || end == last || *end != '-' || pid <= 0)
        return std::nullopt;
    return pid;
}

class FolderRemover {
public:
    explicit FolderRemover(ProcessTemporaryFolder& made) : made_(made) { }
    ~FolderRemover()
    {
        // A failed removal is dropped, since nobody is left to report it to when the process ends.
        std::error_code error;
        if (made_.folder)
            std::filesystem::remove_all(*made_.folder, error);
    }

private:
    ProcessTemporaryFolder& made_;
};

#ifdef _WIN32
bool IsPrivateFolder(const std::filesystem::path& folder, bool)
{
    std::error_code error;
    // symlink_status does not follow a link, so a link to a folder is refused.
    return std::filesystem::is_directory(std::filesystem::symlink_status(folder, error));
}

bool MakeFolder(const std::filesystem::path& folder, bool& existed)
{
    std::error_code error;
    // create_directory returns false without an error when the folder is already there, which
    // tells that case from a failure.
    existed = !std::filesystem::create_directory(folder, error) && !error;
    return !error;
}

std::optional<std::filesystem::path> PrivateBaseRoot()
{
    std::error_code error;
    const std::filesystem::path root = std::filesystem::temp_directory_path(error);
    return error ? std::nullopt : std::optional(root);
}
#else
// A folder, not a link, of this user's; strict: nobody else may even enter
// it, else nobody else may write to it.
bool IsPrivateFolder(const std::filesystem::path& folder, bool strict)
{
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0)
        return false;
    // Mode 0755 passes the looser mask (0755 & 022 is 0) but not the strict one (0755 & 077 is
    // 055); the 1777 usual for /tmp fails both.
    const mode_t refused = strict ? 077 : 022;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & refused) == 0;
}

bool MakeFolder(const std::filesystem::path& folder, bool& existed)
{
    existed = false;
    if (::mkdir(folder.c_str(), 0700) == 0)
        return true;
    // A name already taken counts as success here; the caller must look at existed and then check
    // what is there or pick another name.
    existed = errno == EEXIST;
    return existed;
}

// Where the per-user folder is made. Without a fallback: a TMPDIR that names
// a missing folder leaves the program without temporary files, as asked.
std::optional<std::filesystem::path> PrivateBaseRoot()
{
    if (auto runtime = EnvironmentFolder("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(*runtime, true))
        return runtime;
    if (auto folder = EnvironmentFolder("TMPDIR"))
        return folder;
    return std::filesystem::path("/tmp");
}
#endif

std::string UserName()
{
#ifdef _WIN32
    return "user";
#else
    return std::to_string(::geteuid());
#endif
}
} // namespace

TemporaryBase ChooseTemporaryBase()
{
    // The looser check is enough for $TMP, because the process folder made inside it gets mode
    // 0700 of its own.
    if (auto tmp = EnvironmentFolder("TMP"); tmp && IsPrivateFolder(*tmp, false))
        return { *tmp, true };
    const std::optional<std::filesystem::path> root = PrivateBaseRoot();
    // This path only serves a message; with usable false no process folder is made in it.
    if (!root)
        return { std::filesystem::path(std::string(kFolderPrefix) + UserName()), false };
    const std::filesystem::path base = *root / (std::string(kFolderPrefix) + UserName());
    bool existed = false;
    const bool made = MakeFolder(base, existed);
    // The name may have been there before, as anything and of any user, so success alone does not
    // make the base usable.
    return { base, made && IsPrivateFolder(base, true) };
}

std::optional<std::filesystem::path> MakeProcessFolder(const std::filesystem::path& base)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path folder = base / ProcessFolderName(ThisProcess());
        bool existed = false;
        // Only a folder made by this very call is used. A name already taken leads to another try,
        // up to 16 in all; another failure, such as a missing base, would meet the next name too
        // and ends the search.
        if (MakeFolder(folder, existed) && !existed)
            return folder;
        if (!existed)
            return std::nullopt;
    }
    return std::nullopt;
}

const TemporaryBase& ThisProcessTemporaryBase()
{
    static const TemporaryBase base = ChooseTemporaryBase();
    return base;
}

const ProcessTemporaryFolder& ThisProcessTemporaryFolder()
{
    static ProcessTemporaryFolder made = [] {
        ProcessTemporaryFolder result { ThisProcessTemporaryBase(), std::nullopt };
        if (result.base.usable)
            result.folder = MakeProcessFolder(result.base.path);
        // The entry is not kept because it is never taken off the list: it holds for the rest of
        // the process.
        if (result.folder)
            static_cast<void>(EmptyOnInterrupt(*result.folder));
        return result;
    }();
    // Built after made and therefore destroyed before it, so the remover's reference is still
    // valid when it deletes the folder at exit.
    static const FolderRemover remover(made);
    processFolderTried = true;
    return made;
}

std::optional<std::filesystem::path> ThisProcessTemporaryFolderIfMade()
{
    // The flag is read first because the call below would make the folder.
    if (!processFolderTried)
        return std::nullopt;
    return ThisProcessTemporaryFolder().folder;
}

std::optional<std::filesystem::path> TemporaryFolder::folder() const
{
    return given_ ? given_->folder : ThisProcessTemporaryFolder().folder;
}

std::optional<std::filesystem::path> TemporaryFolder::madeFolder() const
{
    return given_ ? given_->folder : ThisProcessTemporaryFolderIfMade();
}

std::filesystem::path TemporaryFolder::base() const
{
    return given_ ? given_->base : ThisProcessTemporaryBase().path;
}

void RemoveFoldersOfEndedProcesses(const std::filesystem::path& base)
{
    std::error_code error;
    // When base cannot be opened the iterator equals the end, and the loop does nothing.
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::optional<long long> pid = ProcessOfFolder(entry.path().filename().string());
        // On Windows ProcessRuns is true for every id, so nothing is removed there. Elsewhere an
        // id that a new process has taken over keeps the old folder until a later run.
        if (!pid || *pid == ThisProcess() || ProcessRuns(*pid) || !IsPrivateFolder(entry.path(), true))
            continue;
        std::error_code removal;
        std::filesystem::remove_all(entry.path(), removal);
    }
}

} // namespace pictavo
