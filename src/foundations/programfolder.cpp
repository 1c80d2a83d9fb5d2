/*
 * Asks the system for the path of the running executable and drops the file name.
 */
#include "foundations/programfolder.h"

// std
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pictavo {

#ifdef _WIN32
std::filesystem::path RunningProgramFolder()
{
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut off, so only a smaller one is
        // accepted; otherwise the buffer doubles, from 260 to 520 and so on.
        if (length < name.size())
            return std::filesystem::path(std::wstring(name.data(), length)).parent_path();
        name.resize(name.size() * 2);
    }
}
#else
std::filesystem::path RunningProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}
#endif

} // namespace pictavo
