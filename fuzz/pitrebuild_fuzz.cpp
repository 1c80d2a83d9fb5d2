// Any bytes as a folder of GPF files (cut at each "\n--\n"): the table
// rebuild must read each header as the rebuild command does and pack the
// pictures into a table and an area that agree.

// std
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundations/bytesource.h"
#include "fuzzsupport.h"
#include "patching/picturepatch.h"
#include "patching/pitfiles.h"
#include "picture/gpffile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const EntryLayout layout = size % 2 == 0 ? EntryLayout::Short : EntryLayout::Long;
    std::vector<ByteSource> files;
    for (std::size_t start = 0; start <= input.size() && files.size() < 64;) {
        const std::size_t end = std::min(input.find("\n--\n", start), input.size());
        files.push_back(ByteSource::fromBytes(Bytes(input.substr(start, end - start))));
        start = end + 4;
    }
    std::vector<RebuildSource> sources;
    for (const ByteSource& file : files) {
        ByteCursor cursor(file);
        const std::optional<GpfHeader> header = ReadGpfHeader(cursor);
        // The command refuses these before rebuilding.
        if (!header || file.size() < kGpfHeaderSize || !SizeFitsEntry(layout, *header))
            return 0;
        sources.push_back({ *header, file.view().subspan(kGpfHeaderSize) });
    }
    int lastDone = 0;
    const RebuiltPit rebuilt = RebuildPit(layout, sources, 0x200000, 0x200000 + 0x100000, [&](int done) {
        if (done < lastDone)
            fuzz::Fail();
        lastDone = done;
    });
    if (rebuilt.area.size() % 16 != 0)
        fuzz::Fail();
    if (!rebuilt.tooLarge && rebuilt.table.size() != sources.size() * static_cast<std::size_t>(EntrySize(layout)))
        fuzz::Fail();
    return 0;
}
