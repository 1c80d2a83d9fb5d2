// Any GPN file: no crash, pictures in order, inside the file, without overlap.

// std
#include <cstdint>
#include <cstdlib>

#include "extraction/gpnreader.h"
#include "foundations/outputfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const NumberedNameStyle names { size % 2 == 1, size % 3 == 1 };
    std::int64_t nextFree = 0;
    SplitGpn({ data, size }, names, [&](const GpnPicture& picture) {
        if (picture.offset < nextFree || picture.length < 16
            || picture.offset + picture.length > static_cast<std::int64_t>(size) || !IsPlainFileName(picture.fileName))
            std::abort();
        nextFree = picture.offset + picture.length;
    });
    return 0;
}
