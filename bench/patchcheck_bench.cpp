// Checking a patch against a 64 MiB fullflash whose table lists 2,500
// pictures: reading, applying and describing a patch of 2 MiB of picture data,
// and one that rewrites every table entry, so that every picture is decoded
// before and after.

// Google Benchmark
#include <benchmark/benchmark.h>

#include "benchinputs.h"
#include "foundations/hextext.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"
#include "patching/patchtext.h"

namespace {

constexpr std::int64_t kFlashSize = 64 * 1024 * 1024;
constexpr int kEntries = 2500;
constexpr std::int64_t kTableOffset = 0x100000;
constexpr int kEntrySize = 12;

const pictavo::ByteSource& Flash()
{
    static const pictavo::ByteSource flash = pictavo::ByteSource::fromBytes(
        pictavo::bench::PictureTableFlash(pictavo::FlashKind::E71, kFlashSize, kEntries));
    return flash;
}

// 2 MiB of new data over the erased last megabytes.
const std::string& DataPatch()
{
    static const std::string patch = [] {
        const std::int64_t size = 2 * 1024 * 1024;
        pictavo::Bytes data(static_cast<std::size_t>(size), '\0');
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<char>(i * 7);
        return pictavo::DataLines(Flash(), kFlashSize - size - 16, data);
    }();
    return patch;
}

// Every entry's six bytes that are not its address written back with width
// and height swapped.
const std::string& TablePatch()
{
    static const std::string patch = [] {
        std::string text;
        for (int n = 0; n < kEntries; ++n) {
            const std::int64_t at = kTableOffset + static_cast<std::int64_t>(n) * kEntrySize;
            pictavo::Bytes entry = Flash().read(at, 4);
            text += pictavo::DataLines(Flash(), at, entry.substr(2, 2) + entry.substr(0, 2));
        }
        return text;
    }();
    return patch;
}

void CheckPatch(benchmark::State& state, const std::string& patch)
{
    const pictavo::ByteSource& flash = Flash();
    for (auto _ : state) {
        const pictavo::AppliedPatch applied
            = pictavo::ApplyPatchText(flash.view(), patch, pictavo::PatchDirection::Apply);
        if (!applied.ok())
            state.SkipWithError("the patch does not apply");
        const pictavo::PatchEffect effect = pictavo::DescribePatchEffect(flash, applied.patched);
        benchmark::DoNotOptimize(effect.entries.data());
        state.counters["entries"] = static_cast<double>(effect.entries.size());
    }
    state.SetBytesProcessed(state.iterations() * kFlashSize);
}

void CheckDataPatch(benchmark::State& state)
{
    CheckPatch(state, DataPatch());
}
BENCHMARK(CheckDataPatch)->Unit(benchmark::kMillisecond);

void CheckTablePatch(benchmark::State& state)
{
    CheckPatch(state, TablePatch());
}
BENCHMARK(CheckTablePatch)->Unit(benchmark::kMillisecond);

} // namespace
