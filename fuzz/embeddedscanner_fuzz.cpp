// The fast scanner must find exactly what the window-by-window search finds.

// std
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "../tests/support/windowedscan.h"
#include "extraction/embeddedscanner.h"

// Runs both searches on the same bytes for each embedded kind and aborts when their lists differ,
// order included.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const EmbeddedKindInfo& kind : EmbeddedKinds()) {
        const std::vector<EmbeddedFile> files = FindEmbeddedFiles({ data, size }, kind);
        if (files != test::WindowedScan(text, kind))
            std::abort();
        // Equal lists could still share a wrong range: in 10 bytes, offset 8 with length 2 passes,
        // length 3 aborts.
        for (const EmbeddedFile& file : files)
            if (file.offset < 0 || file.length < 0 || file.offset + file.length > static_cast<std::int64_t>(size))
                std::abort();
    }
    return 0;
}
