#include "fuzzsupport.h"

#include "foundations/filewriter.h"
#include "foundations/tempfolder.h"

namespace pictavo::fuzz {

const std::filesystem::path& WorkFolder()
{
    static const std::filesystem::path folder = [] {
        const std::optional<std::filesystem::path> made = ThisProcessTemporaryFolder().folder;
        if (!made)
            Fail();
        return *made;
    }();
    return folder;
}

void PutFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (WriteFileSafely(path, text) != WriteStatus::Written)
        Fail();
}

} // namespace pictavo::fuzz
