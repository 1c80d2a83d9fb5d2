// Any text read as a patch and applied both ways to a small file: every
// record the reader gives is well formed, and the applier never writes
// outside the file or changes its size.

// std
#include <cstdint>
#include <string_view>

#include "patching/patchapplier.h"
#include "patching/patchreader.h"

namespace {
const std::uint8_t kFlash[64] = { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0xFF, 0xFF, 0xFF, 0xFF };
}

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
        if (applied.patched.copy().size() != static_cast<std::int64_t>(sizeof kFlash))
            __builtin_trap();
        for (const pictavo::ByteRange& range : applied.changed)
            if (range.begin < 0 || range.end > static_cast<std::int64_t>(sizeof kFlash) || range.begin >= range.end)
                __builtin_trap();
    }
    return 0;
}
