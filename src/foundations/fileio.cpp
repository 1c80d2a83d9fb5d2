/*
 * Probes a path through CheckInput and removes files through std::filesystem, with the error code
 * dropped instead of thrown.
 */
#include "foundations/fileio.h"

// std
#include <system_error>

#include "foundations/fileinfo.h"

namespace pictavo {

bool FileMissing(const std::filesystem::path& path)
{
    return CheckInput(path) != InputStatus::Readable;
}

void RemoveFile(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace pictavo
