// The free-space search over a fullflash that holds data up to its last
// megabyte: the whole file is walked in 16-byte blocks.

// Google Benchmark
#include <benchmark/benchmark.h>

#include "patching/freespace.h"
#include "patching/picturepatch.h"

namespace {

constexpr std::int64_t kFlashSize = 64 * 1024 * 1024;
constexpr std::int64_t kErased = 1024 * 1024;

// Built on the first call and shared by both benchmarks, which call it before their timed loops.
const pictavo::ByteSource& Flash()
{
    static const pictavo::ByteSource flash = [] {
        pictavo::Bytes bytes(static_cast<std::size_t>(kFlashSize), '\x5A');
        // Short erased stretches on the way, each too short for the picture.
        for (std::int64_t at = 0; at + 64 < kFlashSize - kErased; at += 4096)
            bytes.replace(static_cast<std::size_t>(at), 64, std::string(64, '\xFF'));
        // The only long erased run starts at 66,060,288, 1 MiB before the end.
        bytes.replace(static_cast<std::size_t>(kFlashSize - kErased), kErased, std::string(kErased, '\xFF'));
        return pictavo::ByteSource::fromBytes(std::move(bytes));
    }();
    return flash;
}

void FindFreeSpaceAtTheEnd(benchmark::State& state)
{
    const pictavo::ByteSource& flash = Flash();
    for (auto _ : state) {
        // 150,000 bytes are far more than the 64-byte stretches offer and fit the erased last
        // megabyte, so only the end can satisfy the search.
        const auto run = pictavo::FindFreeSpace(flash, 0, 150000);
        benchmark::DoNotOptimize(run);
    }
    state.SetBytesProcessed(state.iterations() * kFlashSize);
}
BENCHMARK(FindFreeSpaceAtTheEnd)->Unit(benchmark::kMillisecond);

void PictureBlockOfALargePicture(benchmark::State& state)
{
    const pictavo::ByteSource& flash = Flash();
    pictavo::ReplacementPicture picture;
    picture.header = { 240, 320, 0x8A, 0, true };
    // Four bytes for each of the 76,800 pixels, 307,200 in all; data must have exactly this
    // length.
    picture.dataSize = 240 * 320 * 4;
    picture.data = pictavo::Bytes(static_cast<std::size_t>(picture.dataSize), '\x11');
    picture.slot = picture.dataSize + 100;
    // 16 MiB into the flash, a multiple of 4096, so the old bytes here begin with one of the
    // 64-byte erased stretches.
    picture.dataOffset = 0x1000000;
    for (auto _ : state) {
        const std::string block
            = pictavo::PictureBlock(flash, pictavo::EntryLayout::Short, picture, { picture.dataOffset, true });
        benchmark::DoNotOptimize(block.data());
    }
    // Counts the picture's data, not the 64 MiB flash, so the speeds of the two benchmarks do not
    // compare.
    state.SetBytesProcessed(state.iterations() * picture.dataSize);
}
BENCHMARK(PictureBlockOfALargePicture)->Unit(benchmark::kMillisecond);

} // namespace
