/*
 * Builds in memory the flash images, changed copies and patch texts that the benchmarks measure,
 * drawing random choices from generators with a given seed. Pictures and embedded files come from
 * MakeDemoFlash. PictureTableFlash lays out an image with the table at kTableOffset and the
 * picture data from kDataStart up. SetPatch and PicturePatch take such an image and write patch
 * lines over its second half, so the picture data has to end before the middle for that half to be
 * still erased.
 */
#include "benchinputs.h"

// std
#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

#include "demo/demoflash.h"
#include "fullflash/pit.h"
#include "patching/freespace.h"
#include "patching/patchtext.h"

namespace pictavo::bench {

namespace {
// The table has to end before kDataStart, 1 MiB further on; 2,500 entries of 12 bytes take 30,000
// bytes of that.
constexpr std::int64_t kTableOffset = 0x100000;
constexpr std::int64_t kDataStart = 0x200000;
constexpr std::int64_t kAlignment = 16;

void FillRandom(Bytes& bytes, std::uint32_t seed)
{
    std::mt19937_64 random(seed);
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        const std::uint64_t word = random();
        // Shifting takes the lowest byte first whatever the machine's byte order, so a seed gives
        // the same bytes everywhere.
        for (int i = 0; i < 8; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(word >> (8 * i));
    }
    // The tail of a size that is no multiple of 8 costs one draw per byte: of 20 bytes, two words
    // fill 16 and four draws the rest.
    for (; at < bytes.size(); ++at)
        bytes[at] = static_cast<char>(random());
}

// The demo's files in the order they are planted: one of each kind in turn.
std::vector<const Bytes*> FilesToPlant(const DemoFlash& demo, int filesPerKind)
{
    // The pointers lead into demo, which must outlive the list. Each kind needs at least one file,
    // since the index wraps round its count.
    std::vector<const Bytes*> files;
    for (int i = 0; i < filesPerKind; ++i)
        for (const std::vector<DemoFile>* kind : { &demo.pngFiles, &demo.gifFiles, &demo.xmlFiles })
            files.push_back(&(*kind)[static_cast<std::size_t>(i) % kind->size()].bytes);
    return files;
}
} // namespace

Bytes RandomBytesWithEmbeddedFiles(std::size_t size, int filesPerKind, std::uint32_t seed)
{
    Bytes bytes(size, '\0');
    FillRandom(bytes, seed);
    const DemoFlash demo = MakeDemoFlash(FlashKind::SGold);
    const std::vector<const Bytes*> files = FilesToPlant(demo, filesPerKind);
    // Each file lies somewhere inside a slot of its own.
    const std::size_t slot = size / std::max<std::size_t>(files.size(), 1);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Bytes& file = *files[i];
        // Has to come before the subtraction below, which is unsigned and would wrap for a file
        // longer than its slot. 300 files in 256 MiB get slots of 894,784 bytes.
        if (file.size() > slot)
            throw std::invalid_argument("too many files for the size");
        std::uniform_int_distribution<std::size_t> within(0, slot - file.size());
        // Replaces as many bytes as it inserts, so the size stays and later slots do not shift.
        bytes.replace(i * slot + within(random), file.size(), file);
    }
    return bytes;
}

Bytes PictureTableFlash(FlashKind kind, std::int64_t size, int entries)
{
    const DemoFlash demo = MakeDemoFlash(kind);
    Bytes image(static_cast<std::size_t>(size), '\xFF');
    std::vector<PitEntryFields> table;
    std::int64_t offset = kDataStart;
    for (int n = 0; n < entries; ++n) {
        const DemoPicture& picture = demo.pictures[static_cast<std::size_t>(n) % demo.pictures.size()];
        const Bytes data = demo.image.substr(picture.entry.dataOffset, static_cast<std::size_t>(picture.dataSize));
        if (offset + static_cast<std::int64_t>(data.size()) > size)
            throw std::invalid_argument("the pictures do not fit the size");
        PutBytes(image, offset, data);
        PitEntryFields entry = picture.entry;
        // Only the address differs from the demo's entry; the other fields still describe the
        // copied data.
        entry.dataOffset = static_cast<std::uint32_t>(offset);
        table.push_back(entry);
        // Rounds up to the next multiple of 16: 100 bytes at 0x200000 end at 0x200064, and the
        // next picture starts at 0x200070.
        offset = (offset + static_cast<std::int64_t>(data.size()) + kAlignment - 1) / kAlignment * kAlignment;
    }
    IdentityFields identity;
    identity.model = DefaultModel(kind);
    WriteIdentityBlock(image, kind, identity, kTableOffset);
    WritePictureIndexTable(image, kind, kTableOffset, table);
    return image;
}

Bytes WithChangedRuns(Bytes bytes, std::uint32_t seed)
{
    std::mt19937 random(seed);
    // The last start plus the longest run of 32 still ends inside the bytes. The subtraction is
    // unsigned, so at least 33 bytes are needed.
    std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 33);
    std::uniform_int_distribution<std::size_t> length(1, 32);
    for (std::size_t changed = 0; changed < bytes.size() / 100;) {
        const std::size_t start = at(random);
        const std::size_t count = length(random);
        // XOR with a nonzero value is sure to change a byte, where a random new value could equal
        // the old one. A second run over the same byte restores it.
        for (std::size_t i = start; i < start + count; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
        changed += count;
    }
    return bytes;
}

std::string SetPatch(const Bytes& flash, int n, std::int64_t lines)
{
    const ByteSource source = ByteSource::fromBytes(flash);
    // Sixteen data bytes go on a line. With 100,000 lines a patch covers 1,600,000 bytes, so patch
    // 9 starts 14,400,000 bytes past the middle, right where patch 8 ends.
    const std::int64_t size = lines * 16;
    return DataLines(source, source.size() / 2 + n * size, Bytes(static_cast<std::size_t>(size), static_cast<char>(n)));
}

std::string PicturePatch(const Bytes& flash, std::int64_t lines)
{
    const ByteSource source = ByteSource::fromBytes(flash);
    const FullflashIdentity identity = IdentifyFullflash(source);
    const std::vector<PictureRow> rows
        = ReadPIT(source, identity.pitOffset, EntryLayoutFor(identity.newSGold, identity.model), [](int) {}).rows;
    const int entrySize = EntrySize(EntryLayoutFor(identity.newSGold, identity.model));
    std::string patch;
    patch.reserve(static_cast<std::size_t>(lines) * 77);
    std::int64_t target = source.size() / 2;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const PictureRow& row = rows[n];
        // A picture's data is taken to reach up to the next row's, alignment padding included, so
        // the rows must come in rising order of data offset. The last row has no successor and
        // takes a fixed 256 bytes.
        const std::int64_t end = n + 1 < rows.size() ? rows[n + 1].dataOffset : row.dataOffset + 256;
        const Bytes data = source.read(row.dataOffset, end - row.dataOffset);
        // The address is the last four bytes of an entry: for a 12-byte entry at 0x100000 it lies
        // at 0x100008.
        const std::int64_t address = row.entryOffset + entrySize - 4;
        patch += DataLines(source, address, FlashAddressBytes(target));
        patch += DataLines(source, target, data);
        target = (target + static_cast<std::int64_t>(data.size()) + kAlignment - 1) / kAlignment * kAlignment;
    }
    // The lines already written count towards the total. If they exceed it, the maximum with 0
    // keeps the filler empty instead of giving a huge unsigned size.
    const auto written = static_cast<std::int64_t>(std::count(patch.begin(), patch.end(), '\n'));
    Bytes filler(static_cast<std::size_t>(std::max<std::int64_t>(lines - written, 0) * 16), '\0');
    for (std::size_t i = 0; i < filler.size(); ++i)
        filler[i] = static_cast<char>(i * 7 + 1);
    patch += DataLines(source, target, filler);
    return patch;
}

} // namespace pictavo::bench
