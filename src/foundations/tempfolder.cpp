#include "foundations/tempfolder.h"

// std
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace pictavo {

namespace {
std::optional<std::filesystem::path> EnvironmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

#if defined(__unix__) || defined(__APPLE__)
// A folder we created or already own, not a link, that nobody else can enter.
bool IsPrivateFolder(const std::filesystem::path& folder)
{
    struct stat info { };
    if (lstat(folder.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::optional<std::filesystem::path> PrivateFolder()
{
    const std::filesystem::path base
        = EnvironmentFolder("XDG_RUNTIME_DIR").value_or(std::filesystem::temp_directory_path());
    const std::filesystem::path folder = base / ("pictavo-" + std::to_string(getuid()));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!IsPrivateFolder(folder))
        return std::nullopt;
    return folder;
}
#else
std::optional<std::filesystem::path> PrivateFolder()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error) / "Pictavo";
    std::filesystem::create_directories(folder, error);
    if (error)
        return std::nullopt;
    return folder;
}
#endif
} // namespace

std::optional<std::filesystem::path> TemporaryFolder()
{
    if (auto folder = EnvironmentFolder("TMP"))
        return folder;
    return PrivateFolder();
}

} // namespace pictavo
