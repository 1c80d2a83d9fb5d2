// Any bytes opened as a fullflash: identification and the table walk must
// stay inside the file and end.

// std
#include <cstdint>

#include "foundations/bytesource.h"
#include "foundations/hextext.h"
#include "fullflash/identity.h"
#include "fullflash/pit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pictavo;
    // Place the input over the identity block so its fields and pointers come
    // from the fuzzer.
    Bytes image(static_cast<std::size_t>(kIdentityBlockEnd), '\0');
    const std::size_t start = 0x8FC40;
    image.replace(start, std::min(size, image.size() - start), reinterpret_cast<const char*>(data),
        std::min(size, image.size() - start));
    if (size > image.size() - start)
        image.append(reinterpret_cast<const char*>(data) + (image.size() - start), size - (image.size() - start));
    const ByteSource flash = ByteSource::fromBytes(image);
    const FullflashIdentity identity = IdentifyFullflash(flash);
    const PitContents contents
        = ReadPIT(flash, identity.pitOffset, EntryLayoutFor(identity.newSGold, identity.model), [](int) {});
    return contents.rows.size() > 2501 ? 1 : 0;
}
