// make_bench_inputs DIR: writes the inputs of scripts/bench.sh into DIR.

// std
#include <cstdio>
#include <filesystem>
#include <functional>

#include "benchinputs.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"

namespace {
using namespace pictavo;

constexpr std::int64_t kMiB = 1 << 20;

struct Input {
    const char* name;
    // Called only when the file's turn comes, so the large inputs are not all held in memory at
    // once.
    std::function<Bytes()> make;
};

// Made on first use and kept until exit, because the patches below must be made against the same
// bytes that table-2500-64m.bin holds.
const Bytes& PatchedFlash64()
{
    static const Bytes flash = bench::PictureTableFlash(FlashKind::E71, 64 * kMiB, 2500);
    return flash;
}

// The changed table starts from the same arguments as table-2500.bin, so the two files differ only
// in the changed runs. The set patches need different numbers to keep their stretches apart;
// pictures-1750k.vkp also writes from the middle of the flash and so overlaps them.
const Input kInputs[] = {
    { "random-256m.bin", [] { return bench::RandomBytesWithEmbeddedFiles(256 * kMiB, 100, 256); } },
    { "pictures-2000.bin", [] { return bench::PictureTableFlash(FlashKind::SGold, 32 * kMiB, 2000); } },
    { "table-2500.bin", [] { return bench::PictureTableFlash(FlashKind::E71, 128 * kMiB, 2500); } },
    { "table-2500-512m.bin", [] { return bench::PictureTableFlash(FlashKind::E71, 512 * kMiB, 2500); } },
    { "table-2500-64m.bin", [] { return PatchedFlash64(); } },
    { "table-2500-changed.bin",
        [] { return bench::WithChangedRuns(bench::PictureTableFlash(FlashKind::E71, 128 * kMiB, 2500), 1); } },
    { "pictures-1750k.vkp", [] { return bench::PicturePatch(PatchedFlash64(), 1750000); } },
    { "set-0.vkp", [] { return bench::SetPatch(PatchedFlash64(), 0, 100000); } },
    { "set-1.vkp", [] { return bench::SetPatch(PatchedFlash64(), 1, 100000); } },
    { "set-2.vkp", [] { return bench::SetPatch(PatchedFlash64(), 2, 100000); } },
    { "set-3.vkp", [] { return bench::SetPatch(PatchedFlash64(), 3, 100000); } },
    { "set-4.vkp", [] { return bench::SetPatch(PatchedFlash64(), 4, 100000); } },
    { "set-5.vkp", [] { return bench::SetPatch(PatchedFlash64(), 5, 100000); } },
    { "set-6.vkp", [] { return bench::SetPatch(PatchedFlash64(), 6, 100000); } },
    { "set-7.vkp", [] { return bench::SetPatch(PatchedFlash64(), 7, 100000); } },
    { "set-8.vkp", [] { return bench::SetPatch(PatchedFlash64(), 8, 100000); } },
    { "set-9.vkp", [] { return bench::SetPatch(PatchedFlash64(), 9, 100000); } },
};
} // namespace

// Returns 2 for wrong usage, 1 for a failed write and 0 when every input is written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_inputs DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // Passing error keeps a failure from throwing. It is not looked at here; the result of each
    // write decides.
    std::filesystem::create_directories(folder, error);
    for (const Input& input : kInputs) {
        const std::filesystem::path path = folder / input.name;
        // The first failure ends the run, and the files written before it stay in the folder.
        if (WriteFileSafely(path, input.make()) != WriteStatus::Written) {
            std::fprintf(stderr, "cannot write %s\n", PathText(path).c_str());
            return 1;
        }
        // Printed only after the file is written; errors go to stderr, so standard output lists
        // finished files alone.
        std::printf("%s\n", PathText(path).c_str());
    }
    return 0;
}
