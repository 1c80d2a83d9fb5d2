// Any bytes as a fullflash with up to four replacement pictures described by
// the input's last bytes: the patch plan must place moved pictures only in
// erased flash inside the file, each in its own run of blocks.

// std
#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundations/bytesource.h"
#include "fuzzsupport.h"
#include "patching/freespace.h"
#include "patching/picturepatch.h"

namespace {
using namespace pictavo;

// Eight option bytes per picture: width, height, type, data size and slot
// (in 16-byte blocks), entry and data offsets (in 256-byte steps).
constexpr std::size_t kPictureOptions = 8;

ReplacementPicture PictureFrom(const std::uint8_t* options, int number)
{
    ReplacementPicture picture;
    picture.number = number;
    picture.header.width = static_cast<std::int16_t>(options[0] % 241);
    picture.header.height = static_cast<std::int16_t>(options[1]);
    picture.header.typeCode = static_cast<std::int16_t>(options[2]);
    picture.header.number = static_cast<std::int16_t>(number);
    picture.dataSize = static_cast<std::int64_t>(options[3]) * 16;
    picture.slot = static_cast<std::int64_t>(options[4]) * 16;
    picture.entryOffset = static_cast<std::int64_t>(options[5]) * 256;
    picture.dataOffset = static_cast<std::int64_t>(options[6]) * 256;
    picture.data = Bytes(static_cast<std::size_t>(picture.dataSize) + options[7] % 16, '\x5A');
    return picture;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t count = std::min<std::size_t>(data[size - 1] % 5, (size - 2) / kPictureOptions);
    const std::size_t optionsStart = size - 2 - count * kPictureOptions;
    const EntryLayout layout = data[size - 2] % 2 == 0 ? EntryLayout::Short : EntryLayout::Long;
    std::vector<ReplacementPicture> pictures;
    for (std::size_t i = 0; i < count; ++i)
        pictures.push_back(PictureFrom(data + optionsStart + i * kPictureOptions, static_cast<int>(i)));
    const ByteSource flash = ByteSource::fromBytes(Bytes(reinterpret_cast<const char*>(data), optionsStart));
    const PlanResult result = PlanPatch(flash, layout, pictures, 0);
    const auto* plan = std::get_if<PatchPlan>(&result);
    if (plan == nullptr)
        return 0;
    if (plan->placements.size() != pictures.size())
        fuzz::Fail();
    std::vector<ByteRange> taken;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Placement& placement = plan->placements[i];
        if (placement.inPlace)
            continue;
        const ByteRange range { placement.dataOffset, placement.dataOffset + pictures[i].dataSize };
        if (range.begin < 0 || range.end > flash.size() || range.begin % kFreeBlockSize != 0)
            fuzz::Fail();
        for (std::int64_t at = range.begin; at < range.end; ++at)
            if (flash.at(at) != 0xFF)
                fuzz::Fail();
        for (const ByteRange& other : taken)
            if (other.overlaps(range.begin, range.end))
                fuzz::Fail();
        taken.push_back(range);
    }
    return 0;
}
