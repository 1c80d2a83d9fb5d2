// Opening a 2,500-entry fullflash in the real main window until its first
// picture is drawn: with the picture list in front, and with the Thumbnails
// tab in front, whose grid must not slow the first picture down.

// Qt
#include <QApplication>
#include <QTabWidget>

// Google Benchmark
#include <benchmark/benchmark.h>

// std
#include <filesystem>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "benchinputs.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "mainwindow/mainwindow.h"

namespace pictavo {
namespace {

constexpr int kEntries = 2500;

void OpenToFirstPicture(benchmark::State& state, int tab)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "window_bench";
    static char* argv[] = { name, nullptr };
    static QApplication application(argc, argv);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pictavo-window-bench";
    std::filesystem::create_directories(root / "tmp");
    const std::filesystem::path flashPath = root / "table-2500.bin";
    if (!std::filesystem::exists(flashPath)
        && WriteFileSafely(flashPath, bench::PictureTableFlash(FlashKind::E71, 128 << 20, kEntries))
            != WriteStatus::Written) {
        state.SkipWithError("cannot write the fullflash");
        return;
    }
    SilentPrompter prompter;
    SilentProgress progress;
    ProgramPaths paths;
    paths.programFolder = root;
    paths.temporary = TemporaryFolder(root / "tmp", {});
    Program program(paths, prompter, progress);
    program.settings = FirstRunSettings();
    MainWindow window(program);
    window.show();
    window.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!OpenFullflash(program, PathText(flashPath)).isCompleted()) {
            state.SkipWithError("the table was not read");
            return;
        }
        program.selectedRow = 0;
        static_cast<void>(ShowSelectedPicture(program));
        window.refresh();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = static_cast<double>(program.rows.size());
}
BENCHMARK_CAPTURE(OpenToFirstPicture, list, 0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenToFirstPicture, thumbnails, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pictavo
