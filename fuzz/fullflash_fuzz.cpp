// Any bytes opened as a fullflash: identification and the table walk must
// stay inside the file and end.

// std
#include <cstdint>

#include "foundations/bytesource.h"
#include "foundations/hextext.h"
#include "fullflash/identity.h"
#include "fullflash/pit.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    // Place the input over the identity block so its fields and pointers come
    // from the fuzzer.
    // Erased flash around it, as in a real fullflash: a table the input does
    // not write ends at once instead of walking 2000 empty entries.
    Bytes image(static_cast<std::size_t>(kIdentityBlockEnd), '\xFF');
    const std::size_t start = 0x8FC40;
    image.replace(start, std::min(size, image.size() - start), reinterpret_cast<const char*>(data),
        std::min(size, image.size() - start));
    if (size > image.size() - start)
        image.append(reinterpret_cast<const char*>(data) + (image.size() - start), size - (image.size() - start));
    const ByteSource flash = ByteSource::fromBytes(image);
    const FullflashIdentity identity = IdentifyFullflash(flash);
    // The table is walked where the program walks it: at the offset the
    // identity names, read as a file offset.
    const PitContents contents
        = ReadPIT(flash, identity.pitOffset, EntryLayoutFor(identity.newSGold, identity.model), [](int) {});
    if (contents.rows.size() > 2501)
        pictavo::fuzz::Fail();
    return 0;
}
