// The patch between two 128 MiB fullflashes of which 1 % of the bytes differ,
// against reading both files once from the page cache (what `cat OLD NEW >
// /dev/null` does): the diff should take at most twice as long.

// std
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

// Google Benchmark
#include <benchmark/benchmark.h>

#include "benchinputs.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "patching/flashdiff.h"

namespace {

constexpr std::size_t kSize = std::size_t { 128 } << 20;

struct Pair {
    std::vector<std::uint8_t> older;
    std::vector<std::uint8_t> newer;
};

// Random bytes, and a copy in which runs of 1 to 32 bytes at random places
// are changed, 1 % of the bytes in all, as patches change a fullflash.
const Pair& Flashes()
{
    static const Pair pair = [] {
        Pair made { std::vector<std::uint8_t>(kSize), {} };
        std::mt19937_64 random(128);
        for (std::size_t i = 0; i < kSize; i += 8) {
            const std::uint64_t word = random();
            for (std::size_t b = 0; b < 8; ++b)
                made.older[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
        }
        const pictavo::Bytes changed = pictavo::bench::WithChangedRuns(
            pictavo::Bytes(reinterpret_cast<const char*>(made.older.data()), kSize), 1);
        made.newer.assign(changed.begin(), changed.end());
        return made;
    }();
    return pair;
}

void DiffTwoFlashes(benchmark::State& state)
{
    const Pair& pair = Flashes();
    for (auto _ : state) {
        std::size_t text = 0;
        const pictavo::FlashDiff diff
            = pictavo::DiffFlash(pair.older, pair.newer, [&text](std::string_view piece) { text += piece.size(); });
        benchmark::DoNotOptimize(text);
        state.counters["lines"] = static_cast<double>(diff.lines);
        state.counters["bytes"] = static_cast<double>(diff.bytes);
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kSize));
}
BENCHMARK(DiffTwoFlashes)->Unit(benchmark::kMillisecond);

// Both files written once to the temporary folder, then read in 128 KiB
// pieces as cat reads them.
void ReadBothFiles(benchmark::State& state)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path older = folder / "pictavo-diff-bench-old.bin";
    const std::filesystem::path newer = folder / "pictavo-diff-bench-new.bin";
    const Pair& pair = Flashes();
    const auto text = [](const std::vector<std::uint8_t>& bytes) {
        return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    if (pictavo::WriteFileSafely(older, text(pair.older)) != pictavo::WriteStatus::Written
        || pictavo::WriteFileSafely(newer, text(pair.newer)) != pictavo::WriteStatus::Written) {
        state.SkipWithError("cannot write the files");
        return;
    }
    std::vector<std::uint8_t> buffer(std::size_t { 128 } << 10);
    for (auto _ : state) {
        for (const std::filesystem::path& path : { older, newer }) {
            pictavo::InputStatus status = pictavo::InputStatus::Readable;
            const auto reader = pictavo::FileReader::open(path, status);
            for (std::int64_t at = 0; reader && at < reader->size();)
                at += static_cast<std::int64_t>(reader->readAt(at, buffer));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(kSize));
    std::filesystem::remove(older);
    std::filesystem::remove(newer);
}
BENCHMARK(ReadBothFiles)->Unit(benchmark::kMillisecond);

} // namespace
