// The folder BMP and PNG exports of a big picture table: 2,000 entries of
// every kind the demo fullflash holds, decoded one after another and written
// as BMP or PNG files.

// Google Benchmark
#include <benchmark/benchmark.h>

// std
#include <filesystem>

#include "app/exportcommands.h"
#include "app/fullflashcommands.h"
#include "benchinputs.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"

namespace pictavo {
namespace {

constexpr int kEntries = 2000;

// Answers the folder dialog and every question with OK, records nothing.
class FolderPrompter final : public Prompter {
public:
    std::string folder;
    std::string openFile(const FileDialogRequest&) override { return {}; }
    std::string saveFile(const FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const std::string&, FolderDialogStyle) override { return folder; }
    void message(const std::string&, const std::string&, MessageTone) override { }
    bool question(Question, const std::string&, const std::string&) override { return true; }
    void status(const std::string&) override { }
    PictureCommand choosePictureCommand() override { return PictureCommand::None; }
};

void FolderExport(benchmark::State& state, FolderFormat format)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pictavo-export-bench";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "out");
    std::filesystem::create_directories(root / "tmp");
    const std::filesystem::path flashPath = root / "flash.bin";
    if (WriteFileSafely(flashPath, bench::PictureTableFlash(FlashKind::SGold, 32 << 20, kEntries))
        != WriteStatus::Written) {
        state.SkipWithError("cannot write the fullflash");
        return;
    }
    FolderPrompter prompter;
    prompter.folder = PathText(root / "out");
    SilentProgress progress;
    ProgramPaths paths;
    paths.programFolder = root;
    paths.temporary = TemporaryFolder(root / "tmp", {});
    Program program(paths, prompter, progress);
    program.settings = FirstRunSettings();
    if (!OpenFullflash(program, PathText(flashPath)).isCompleted() || program.rows.size() != kEntries) {
        state.SkipWithError("the table was not read");
        return;
    }
    std::size_t written = 0;
    std::vector<int> all(kEntries);
    for (int i = 0; i < kEntries; ++i)
        all[static_cast<std::size_t>(i)] = i;
    for (auto _ : state) {
        // Into an empty folder every time: writing over the files of the
        // last round would time the file system's flush of replaced files.
        state.PauseTiming();
        std::filesystem::remove_all(root / "out");
        std::filesystem::create_directories(root / "out");
        state.ResumeTiming();
        written = AskExportEntriesToFolder(program, format, all).written.size();
    }
    state.counters["files"] = static_cast<double>(written);
    state.SetItemsProcessed(state.iterations() * kEntries);
    std::filesystem::remove_all(root);
}
BENCHMARK_CAPTURE(FolderExport, bmp, FolderFormat::Bmp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FolderExport, png, FolderFormat::Png)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pictavo
