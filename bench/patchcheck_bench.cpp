// Checking patches against a 64 MiB fullflash whose table lists 2,500
// pictures: reading, applying and describing a patch of 2 MiB of picture data,
// one that rewrites every table entry, so that every picture is decoded
// before and after, a picture patch of 1.75 million lines (134 MB) that moves
// every picture, a set of ten patches of 100,000 lines each, and ten million
// lines that are all wrong.

// Google Benchmark
#include <benchmark/benchmark.h>

#include "benchinputs.h"
#include "foundations/fileinfo.h"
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

// Ten patches of 100,000 lines, each over erased flash of its own.
const std::vector<std::string>& TenPatches()
{
    static const std::vector<std::string> patches = [] {
        const pictavo::Bytes flash(reinterpret_cast<const char*>(Flash().view().data()), Flash().view().size());
        std::vector<std::string> texts;
        for (int n = 0; n < 10; ++n)
            texts.push_back(pictavo::bench::SetPatch(flash, n, 100000));
        return texts;
    }();
    return patches;
}

void CheckSet(benchmark::State& state, const std::vector<std::string>& texts)
{
    const pictavo::ByteSource& flash = Flash();
    std::vector<pictavo::SpanBytes> bytes;
    for (const std::string& text : texts)
        bytes.emplace_back(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    std::vector<const pictavo::RandomAccessBytes*> patches;
    for (const pictavo::SpanBytes& text : bytes)
        patches.push_back(&text);
    std::int64_t textBytes = 0;
    for (const std::string& text : texts)
        textBytes += static_cast<std::int64_t>(text.size());
    for (auto _ : state) {
        const pictavo::PatchSetCheck check = pictavo::CheckPatchSet(flash.view(), patches, {});
        if (!check.ok())
            state.SkipWithError("the patches do not apply");
        const pictavo::PatchEffect effect = pictavo::DescribePatchEffect(flash, check.patched);
        benchmark::DoNotOptimize(effect.entries.data());
        state.counters["entries"] = static_cast<double>(effect.entries.size());
    }
    state.SetBytesProcessed(state.iterations() * textBytes);
}

void CheckPicturePatch(benchmark::State& state)
{
    static const std::string patch = pictavo::bench::PicturePatch(
        pictavo::Bytes(reinterpret_cast<const char*>(Flash().view().data()), Flash().view().size()), 1750000);
    CheckSet(state, { patch });
}
BENCHMARK(CheckPicturePatch)->Unit(benchmark::kMillisecond);

void CheckTenPatches(benchmark::State& state)
{
    CheckSet(state, TenPatches());
}
BENCHMARK(CheckTenPatches)->Unit(benchmark::kMillisecond);

// Ten million lines of "x": every one a problem, the first 100 kept.
void CheckTenMillionBadLines(benchmark::State& state)
{
    std::string patch(20000000, '\n');
    for (std::size_t i = 0; i < patch.size(); i += 2)
        patch[i] = 'x';
    const pictavo::SpanBytes text(std::span(reinterpret_cast<const std::uint8_t*>(patch.data()), patch.size()));
    const pictavo::RandomAccessBytes* const patches[] = { &text };
    for (auto _ : state) {
        const pictavo::PatchSetCheck check = pictavo::CheckPatchSet(Flash().view(), patches, {});
        benchmark::DoNotOptimize(check.problems.data());
        state.counters["problems"] = static_cast<double>(check.patches.front().problems);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(patch.size()));
}
BENCHMARK(CheckTenMillionBadLines)->Unit(benchmark::kMillisecond);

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
