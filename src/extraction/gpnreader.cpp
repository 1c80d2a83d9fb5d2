/*
 * Cuts a byte sequence into pictures by walking it block by block and looking for a block that
 * equals one of two magics. A picture runs from its magic to the next one or to the end of the
 * input, so it is handed to the callback only once its length is known. Blocks before the first
 * magic belong to no picture and are passed over.
 */
#include "extraction/gpnreader.h"

// std
#include <algorithm>
#include <optional>
#include <string_view>

#include "foundations/bytestring.h"
#include "picture/gpffile.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
// The last block may be shorter than the others, and an offset at or past the end gives an empty
// view.
std::string_view BlockAt(std::span<const std::uint8_t> gpn, std::int64_t offset)
{
    const auto size = static_cast<std::int64_t>(gpn.size());
    if (offset >= size)
        return {};
    const std::int64_t length = std::min<std::int64_t>(kGpnBlock, size - offset);
    return { reinterpret_cast<const char*>(gpn.data()) + offset, static_cast<std::size_t>(length) };
}

std::string PictureFileName(std::span<const std::uint8_t> gpn, std::int64_t offset, bool gpf2, NumberedNameStyle names)
{
    // The number follows the magic; a file that ends first reads as zeros.
    Bytes numberBytes = std::string(BlockAt(gpn, offset + kGpnBlock).substr(0, 2));
    numberBytes.resize(2, '\0');
    // The number is signed: the bytes FF FF give -1.
    const auto number = static_cast<std::int16_t>(LittleEndian(numberBytes));
    return NumberedFileName(number, names) + (gpf2 ? ".gpf2" : ".gpf");
}
} // namespace

void SplitGpn(
    std::span<const std::uint8_t> gpn, NumberedNameStyle names, const std::function<void(const GpnPicture&)>& found)
{
    const auto size = static_cast<std::int64_t>(gpn.size());
    std::optional<GpnPicture> current;
    std::int64_t offset = 0;
    while (offset < size) {
        const std::string_view block = BlockAt(gpn, offset);
        if (block == kGpfMagic || block == kGpf2Magic) {
            if (current)
                found(*current);
            // The magic and the block after it are taken together, so that second block is never
            // tested for a magic. The minimum covers input that ends within them.
            const std::int64_t header = std::min<std::int64_t>(std::int64_t { 2 } * kGpnBlock, size - offset);
            current = GpnPicture { PictureFileName(gpn, offset, block == kGpf2Magic, names), offset, header };
            offset += header;
            continue;
        }
        if (current)
            current->length += static_cast<std::int64_t>(block.size());
        offset += static_cast<std::int64_t>(block.size());
    }
    // No further magic follows the last picture, so it is reported here.
    if (current)
        found(*current);
}

} // namespace pictavo
