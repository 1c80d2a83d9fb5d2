// The shared-mime-info package read back from the user's folder, whatever
// bytes it holds; what it yields must survive being written and read again.

// std
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/mimepackage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const auto entries = pictavo::ReadMimePackage(xml);
    if (!entries)
        return 0;
    if (pictavo::ReadMimePackage(pictavo::MimePackageText(*entries)) != entries)
        std::abort();
    return 0;
}
