// Any text read as a patch and applied both ways to a small file: every
// record the reader gives is well formed, the applier never writes outside
// the file or changes its size, and a sound patch leaves exactly the bytes
// that writing its lines one after the other into a plain copy leaves.

// std
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "patching/patchapplier.h"
#include "patching/patchreader.h"

namespace {
const std::uint8_t kFlash[64] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xFF, 0xFF, 0xFF, 0xFF };

std::vector<std::uint8_t> WrittenInOrder(const pictavo::PatchContents& contents, pictavo::PatchDirection direction)
{
    std::vector<std::uint8_t> bytes(std::begin(kFlash), std::end(kFlash));
    std::vector<pictavo::PatchRecord> records = contents.records;
    if (direction == pictavo::PatchDirection::Revert)
        std::reverse(records.begin(), records.end());
    for (const pictavo::PatchRecord& record : records) {
        const pictavo::Bytes& written
            = direction == pictavo::PatchDirection::Apply ? record.newBytes : *record.oldBytes;
        std::copy(written.begin(), written.end(), bytes.begin() + record.offset);
    }
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const pictavo::PatchContents contents = pictavo::ReadPatch(text);
    for (const pictavo::PatchRecord& record : contents.records)
        if (record.newBytes.empty() || record.line < 1
            || (record.oldBytes && record.oldBytes->size() != record.newBytes.size()))
            __builtin_trap();
    for (const auto direction : { pictavo::PatchDirection::Apply, pictavo::PatchDirection::Revert }) {
        const pictavo::AppliedPatch applied = pictavo::ApplyPatchRecords(kFlash, contents.records, direction);
        const pictavo::ByteSource copy = applied.patched.copy();
        if (copy.size() != static_cast<std::int64_t>(sizeof kFlash))
            __builtin_trap();
        if (applied.ok() && !std::ranges::equal(copy.view(), WrittenInOrder(contents, direction)))
            __builtin_trap();
        for (const pictavo::ByteRange& range : applied.changed())
            if (range.begin < 0 || range.end > static_cast<std::int64_t>(sizeof kFlash) || range.begin >= range.end)
                __builtin_trap();
    }
    return 0;
}
