// The embedded-file scan over a 64 MiB file of random bytes with a few
// hundred GIF, PNG and XML files planted in it.
//
// Every iteration is cold in the sense a command run is: the file is opened
// anew and read through the scanner's bounded buffers, as each
// `pictavo-cli scan` does. The "_warm" cases leave the page cache warm
// (the second scan of a file); the "_uncached" ones first drop the file from
// the page cache with posix_fadvise, so the pages come from the disk (the
// first scan of a file), and are skipped where the kernel keeps them.
// ReadOnly reads the file and does nothing else, as `dd bs=1M` does: the
// floor no scan of the file can go below.

// POSIX
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// std
#include <filesystem>

#include <benchmark/benchmark.h>

#include "../tests/support/windowedscan.h"
#include "benchinputs.h"
#include "extraction/embeddedscanner.h"
#include "foundations/bytesource.h"
#include "foundations/filewriter.h"

namespace {
using namespace pictavo;

constexpr std::size_t kInputSize = 64u << 20;
constexpr int kFilesPerKind = 100;

// The input on disk for the whole run, written out to the disk so that the
// kernel may drop its pages.
class InputFile {
public:
    InputFile() : path_(std::filesystem::temp_directory_path() / "pictavo-scanner-bench.bin")
    {
        written_ = WriteFileSafely(path_, bench::RandomBytesWithEmbeddedFiles(kInputSize, kFilesPerKind, 64))
            == WriteStatus::Written;
        const int fd = open(path_.c_str(), O_RDONLY);
        written_ = written_ && fd >= 0 && fsync(fd) == 0;
        if (fd >= 0)
            close(fd);
    }
    ~InputFile() { std::filesystem::remove(path_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    [[nodiscard]] bool written() const { return written_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // True when no page of the file is left in the page cache afterwards.
    [[nodiscard]] bool dropFromPageCache() const
    {
        const int fd = open(path_.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        const bool dropped = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0 && residentPages(fd) == 0;
        close(fd);
        return dropped;
    }

private:
    [[nodiscard]] static std::size_t residentPages(int fd)
    {
        void* address = mmap(nullptr, kInputSize, PROT_READ, MAP_SHARED, fd, 0);
        if (address == MAP_FAILED)
            return kInputSize;
        const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> pages((kInputSize + pageSize - 1) / pageSize);
        std::size_t resident = pages.size();
        if (mincore(address, kInputSize, pages.data()) == 0) {
            resident = 0;
            for (const unsigned char page : pages)
                resident += page & 1;
        }
        munmap(address, kInputSize);
        return resident;
    }

    std::filesystem::path path_;
    bool written_ = false;
};

const InputFile& Input()
{
    static const InputFile input;
    return input;
}

enum class Cache { Warm, Dropped };

// Runs search on the input opened anew in every iteration.
template <typename Search> void ScanFreshOpens(benchmark::State& state, Cache cache, Search search)
{
    const InputFile& input = Input();
    if (!input.written()) {
        state.SkipWithError("cannot write the input file");
        return;
    }
    std::size_t found = 0;
    for (auto _ : state) {
        if (cache == Cache::Dropped) {
            state.PauseTiming();
            const bool dropped = input.dropFromPageCache();
            state.ResumeTiming();
            if (!dropped) {
                state.SkipWithError("the kernel keeps the file in the page cache");
                return;
            }
        }
        found = search(input.path());
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kInputSize));
    state.counters["files"] = static_cast<double>(found);
}

void ScanKind(benchmark::State& state, EmbeddedKind kind, Cache cache)
{
    ScanFreshOpens(state, cache, [kind](const std::filesystem::path& path) {
        InputStatus status = InputStatus::Readable;
        const std::optional<FileReader> reader = FileReader::open(path, status);
        return reader ? FindEmbeddedFiles(*reader, KindInfo(kind)).size() : 0;
    });
}

// The floor: the file only read, through a buffer as large as dd's bs=1M.
void ReadOnly(benchmark::State& state)
{
    ScanFreshOpens(state, Cache::Warm, [](const std::filesystem::path& path) {
        InputStatus status = InputStatus::Readable;
        const std::optional<FileReader> reader = FileReader::open(path, status);
        std::vector<std::uint8_t> buffer(std::size_t { 1 } << 20);
        std::size_t read = 0;
        for (std::int64_t offset = 0; reader && offset < reader->size();
             offset += static_cast<std::int64_t>(buffer.size()))
            read += reader->readAt(offset, buffer);
        return read;
    });
}

// The same search done window by window, for comparison.
void WindowedScanGif(benchmark::State& state)
{
    ScanFreshOpens(state, Cache::Warm, [](const std::filesystem::path& path) {
        const std::optional<ByteSource> file = ByteSource::openFile(path);
        if (!file)
            return std::size_t { 0 };
        const std::string_view text(reinterpret_cast<const char*>(file->view().data()), file->view().size());
        return test::WindowedScan(text, KindInfo(EmbeddedKind::Gif)).size();
    });
}

BENCHMARK_CAPTURE(ScanKind, gif_warm, EmbeddedKind::Gif, Cache::Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ScanKind, png_warm, EmbeddedKind::Png, Cache::Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ScanKind, xml_warm, EmbeddedKind::Xml, Cache::Warm)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ScanKind, gif_uncached, EmbeddedKind::Gif, Cache::Dropped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ScanKind, png_uncached, EmbeddedKind::Png, Cache::Dropped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ScanKind, xml_uncached, EmbeddedKind::Xml, Cache::Dropped)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(ReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowedScanGif)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
