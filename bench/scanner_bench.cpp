// The embedded-file scan over a 64 MiB fullflash-like file: random bytes
// and erased (0xFF) areas with a few hundred GIF, PNG and XML files in them.

// std
#include <filesystem>
#include <fstream>
#include <random>

#include <benchmark/benchmark.h>

#include "../tests/support/windowedscan.h"
#include "extraction/embeddedscanner.h"
#include "foundations/bytesource.h"

namespace {
using namespace pictavo;

constexpr std::size_t kInputSize = 64u << 20;

Bytes EmbeddedFileOf(EmbeddedKind kind, std::mt19937& random)
{
    std::uniform_int_distribution<int> length(200, 20000);
    std::uniform_int_distribution<int> letter('a', 'z');
    Bytes body(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : body)
        c = static_cast<char>(letter(random));
    switch (kind) {
    case EmbeddedKind::Gif:
        return "GIF89a" + body + Bytes("\x00\x3B", 2);
    case EmbeddedKind::Png:
        return Bytes("\x89PNG\r\n\x1A\n", 8) + body + "IEND" + "\xAE\x42\x60\x82";
    case EmbeddedKind::Xml:
        return "<?xml " + body + Bytes(" \0", 2);
    }
    return body;
}

Bytes FlashLikeInput()
{
    std::mt19937 random(64);
    Bytes input(kInputSize, '\xFF');
    std::uniform_int_distribution<int> byte(0, 255);
    // Random code and data in the first half, erased flash with scattered
    // data in the second.
    for (std::size_t i = 0; i < kInputSize / 2; ++i)
        input[i] = static_cast<char>(byte(random));
    std::uniform_int_distribution<std::size_t> at(0, kInputSize - 30000);
    const EmbeddedKind kinds[] = { EmbeddedKind::Gif, EmbeddedKind::Png, EmbeddedKind::Xml };
    for (int i = 0; i < 300; ++i) {
        const Bytes file = EmbeddedFileOf(kinds[i % 3], random);
        input.replace(at(random), file.size(), file);
    }
    return input;
}

const ByteSource& MappedInput()
{
    static const ByteSource source = [] {
        const auto path = std::filesystem::temp_directory_path() / "pictavo-scanner-bench.bin";
        {
            const Bytes input = FlashLikeInput();
            std::ofstream(path, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
        }
        ByteSource mapped = *ByteSource::openFile(path);
        std::filesystem::remove(path);
        return mapped;
    }();
    return source;
}

void ScanKind(benchmark::State& state, EmbeddedKind kind)
{
    const ByteSource& input = MappedInput();
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindEmbeddedFiles(input.view(), KindInfo(kind)).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.size());
    state.counters["files"] = static_cast<double>(found);
}

// The same search done window by window, for comparison.
void WindowedScanGif(benchmark::State& state)
{
    const ByteSource& input = MappedInput();
    const std::string_view text(reinterpret_cast<const char*>(input.view().data()), input.view().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(test::WindowedScan(text, KindInfo(EmbeddedKind::Gif)).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * input.size());
}

BENCHMARK_CAPTURE(ScanKind, gif, EmbeddedKind::Gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanKind, png, EmbeddedKind::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanKind, xml, EmbeddedKind::Xml)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowedScanGif)->Unit(benchmark::kMillisecond);
} // namespace
