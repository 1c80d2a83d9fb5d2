// make_bench_inputs DIR: writes the inputs of scripts/bench.sh into DIR.

// std
#include <cstdio>
#include <filesystem>
#include <functional>

#include "benchinputs.h"
#include "foundations/bytesource.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "patching/patchtext.h"

namespace {
using namespace pictavo;

constexpr std::int64_t kMiB = 1 << 20;

// The fullflash the patch is checked against, and the patch: 28 MiB of new
// picture data over the erased flash from 16 MiB on, 16 bytes a line, as
// Save Patch writes it (1.75 million lines, 134 MB).
constexpr std::int64_t kPatchedFlashSize = 64 * kMiB;
constexpr std::int64_t kPatchAt = 16 * kMiB;
constexpr std::int64_t kPatchedBytes = 28 * kMiB;

Bytes PatchedFlash()
{
    return bench::PictureTableFlash(FlashKind::E71, kPatchedFlashSize, 2500);
}

Bytes PicturePatch()
{
    Bytes data(static_cast<std::size_t>(kPatchedBytes), '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4096);
    return DataLines(ByteSource::fromBytes(PatchedFlash()), kPatchAt, data);
}

struct Input {
    const char* name;
    std::function<Bytes()> make;
};

const Input kInputs[] = {
    { "random-256m.bin", [] { return bench::RandomBytesWithEmbeddedFiles(256 * kMiB, 100, 256); } },
    { "pictures-2000.bin", [] { return bench::PictureTableFlash(FlashKind::SGold, 32 * kMiB, 2000); } },
    { "table-2500.bin", [] { return bench::PictureTableFlash(FlashKind::E71, 128 * kMiB, 2500); } },
    { "table-2500-512m.bin", [] { return bench::PictureTableFlash(FlashKind::E71, 512 * kMiB, 2500); } },
    { "flash-64m.bin", PatchedFlash },
    { "pictures-28m.vkp", PicturePatch },
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_inputs DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const Input& input : kInputs) {
        const std::filesystem::path path = folder / input.name;
        if (WriteFileSafely(path, input.make()) != WriteStatus::Written) {
            std::fprintf(stderr, "cannot write %s\n", PathText(path).c_str());
            return 1;
        }
        std::printf("%s\n", PathText(path).c_str());
    }
    return 0;
}
