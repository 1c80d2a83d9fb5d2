// Any patch text: no crash, and every file named is a plain file name.

// std
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "extraction/graphicpatchreader.h"
#include "foundations/outputfolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    if (size == 0)
        return 0;
    // The last byte chooses the numbered-name style.
    const NumberedNameStyle names { (data[size - 1] & 1) != 0, (data[size - 1] & 2) != 0 };
    const std::string_view patch(reinterpret_cast<const char*>(data), size - 1);
    ReadGraphicPatch(patch, names, [](const RecoveredFile& file) {
        if (file.refusal ? !file.fileName.empty() || !file.bytes.empty() : !IsPlainFileName(file.fileName))
            std::abort();
    });
    return 0;
}
