// The folder BMP export of a big picture table: 2,000 entries decoded one
// after another and written as BMP files.

// Google Benchmark
#include <benchmark/benchmark.h>

// std
#include <filesystem>
#include <random>

#include "app/exportcommands.h"
#include "app/fullflashcommands.h"
#include "foundations/fileio.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "fullflash/flashimagewriter.h"
#include "picture/gpfcodec.h"

namespace pictavo {
namespace {

constexpr int kEntries = 2000;
constexpr std::int64_t kTableOffset = 0x100000;
constexpr std::int64_t kDataStart = 0x200000;

// Answers the folder dialog and every question with OK, records nothing.
class FolderPrompter final : public Prompter {
public:
    std::string folder;
    std::string openFile(const FileDialogRequest&) override { return {}; }
    std::string saveFile(const FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const std::string&, int) override { return folder; }
    void message(const std::string&, const std::string&, MessageTone) override { }
    bool question(Question, const std::string&, const std::string&) override { return true; }
    void status(const std::string&) override { }
    bool showDocument(const std::string&) override { return false; }
    PictureCommand choosePictureCommand() override { return PictureCommand::None; }
};

// 2,000 compressed 16-bit pictures of 64 x 64 pixels with some structure, so
// the decoder meets both repeat and literal groups.
Bytes BigFlash()
{
    Bytes image(16 * 1024 * 1024, '\xFF');
    std::mt19937 random(7);
    std::vector<PitEntryFields> entries;
    std::int64_t offset = kDataStart;
    for (int n = 0; n < kEntries; ++n) {
        PictureBuffer buffer;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                buffer.at(x, y) = (x / 8 + y / 8) % 3 == 0 ? Pixel { 200, 10, 10, 0 }
                                                           : Pixel { static_cast<std::uint8_t>(random()), 90, 30, 0 };
        const Bytes data = EncodePicture(buffer, 64, 64, 0x88, false);
        PutBytes(image, offset, data);
        entries.push_back({ 64, 64, 0x88, 0, static_cast<std::uint32_t>(offset) });
        offset += static_cast<std::int64_t>(data.size() + 16) / 16 * 16;
    }
    WriteIdentityBlock(image, FlashKind::SGold, IdentityFields {}, kTableOffset);
    WritePictureIndexTable(image, FlashKind::SGold, kTableOffset, entries);
    return image;
}

void BM_FolderBmpExport(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pictavo-export-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "out");
    std::filesystem::create_directories(root / "tmp");
    const std::filesystem::path flashPath = root / "flash.bin";
    if (WriteFileSafely(flashPath, BigFlash()) != WriteStatus::Written) {
        state.SkipWithError("cannot write the fullflash");
        return;
    }
    FolderPrompter prompter;
    prompter.folder = PathText(root / "out");
    SilentProgress progress;
    ProgramPaths paths;
    paths.programFolder = root;
    paths.tempFolder = root / "tmp";
    Program program(paths, prompter, progress);
    program.settings = FirstRunSettings();
    OpenFullflash(program, PathText(flashPath));
    if (program.rows.size() != kEntries) {
        state.SkipWithError("the table was not read");
        return;
    }
    int written = 0;
    for (auto _ : state)
        written = ExportEntriesToFolder(program, FolderFormat::Bmp, [] {
            std::vector<int> all(kEntries);
            for (int i = 0; i < kEntries; ++i)
                all[static_cast<std::size_t>(i)] = i;
            return all;
        }());
    state.counters["files"] = written;
    state.SetItemsProcessed(state.iterations() * kEntries);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_FolderBmpExport)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pictavo
