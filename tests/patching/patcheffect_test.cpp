// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "fullflash/flashimagewriter.h"
#include "patching/patchapplier.h"
#include "patching/patcheffect.h"
#include "patching/patchtext.h"
#include "picture/gpfcodec.h"
#include "support/patchfixture.h"

namespace pictavo {
namespace {

// Checks what a patch is reported to change: entries of the picture table, and PNGs embedded in
// the flash. A test builds patch text against the fixture's untouched flash and applies it, and
// the flash before and after are then compared. An entry is reported with its old and new fields
// and whether the new picture decodes, a PNG with its offset and length.
constexpr std::int64_t kPngOffset = 0x300000;
// Has to stay clear of the table, the picture data and the 40 bytes at kPngOffset, or the last
// test would touch something.
constexpr std::int64_t kFreeFlash = 0x380000;

// Three uncompressed 16-bit 20 x 20 pictures, each 800 bytes, and a PNG of 40 bytes.
struct EffectFixture {
    test::FixtureFlash fixture;
    // Declared after fixture because members are initialised in order of declaration, and this one
    // is made from fixture.image.
    ByteSource flash;
    Bytes png;

    EffectFixture() : fixture(Build()), flash(ByteSource::fromBytes(fixture.image)) { }

    static test::FixtureFlash Build()
    {
        std::vector<test::StoredPicture> pictures;
        for (int i = 0; i < 3; ++i)
            pictures.push_back({ test::DrawnPicture(20, 20, i), 0x08, 0 });
        test::FixtureFlash built = test::BuildFixtureFlash(FlashKind::SGold, pictures);
        // Overwrites as many bytes as it inserts, so the table and data offsets found while
        // building still hold.
        built.image.replace(kPngOffset, Png().size(), Png());
        return built;
    }

    // 8 bytes of signature, 24 of filling, IEND and 4 bytes in place of its checksum make 40.
    static Bytes Png() { return Bytes("\x89PNG\r\n\x1A\n", 8) + Bytes(24, '\x33') + "IEND" + Bytes(4, '\x44'); }

    std::int64_t entryOffset(int number) const { return fixture.tableOffset + number * fixture.entrySize; }

    std::string entryLine(int number, const PitEntryFields& fields) const
    {
        return DataLines(flash, entryOffset(number), PitEntryBytes(FlashKind::SGold, fields));
    }

    PatchEffect effect(const std::string& text) const
    {
        const AppliedPatch applied = ApplyPatchText(flash.view(), text, PatchDirection::Apply);
        // A patch with a problem changes nothing, so without this check a mistake in the text
        // would pass for a patch without effect.
        EXPECT_EQ(applied.problems, std::vector<PatchProblem> {});
        return DescribePatchEffect(flash, applied.patched);
    }

    TableEntry entry(int number) const
    {
        return { 20, 20, 0x08, fixture.dataOffsets[static_cast<std::size_t>(number)] };
    }
};

TEST(PatchEffect, ANewEntryAndItsPictureInPlace)
{
    const EffectFixture f;
    const std::int64_t at = f.fixture.dataOffsets[1];
    const Bytes data = EncodePicture(test::DrawnPicture(10, 12, 9), 10, 12, 0x08, false);
    // 10 x 12 pixels of two bytes. They fit into the 800 bytes of the old picture, so the data
    // offset can stay.
    ASSERT_EQ(data.size(), 240u);
    const PatchEffect effect
        = f.effect(f.entryLine(1, { 10, 12, 0x08, 0, static_cast<std::uint32_t>(at) }) + DataLines(f.flash, at, data));
    EXPECT_EQ(effect.entries, (std::vector<ChangedEntry> { { 1, f.entry(1), TableEntry { 10, 12, 0x08, at }, true } }));
    EXPECT_EQ(effect.pngs, std::vector<EmbeddedFile> {});
}

TEST(PatchEffect, NewPictureDataUnderAnUnchangedEntry)
{
    const EffectFixture f;
    const std::int64_t at = f.fixture.dataOffsets[2];
    // 2 x 2 pixels are 8 bytes, written 100 bytes into the data. The entry's fields stay equal,
    // yet it counts as changed because its picture does.
    const PatchEffect effect
        = f.effect(DataLines(f.flash, at + 100, EncodePicture(test::DrawnPicture(20, 20, 7), 2, 2, 0x08, false)));
    EXPECT_EQ(effect.entries, (std::vector<ChangedEntry> { { 2, f.entry(2), f.entry(2), true } }));
}

TEST(PatchEffect, AnEntryMovedOutsideTheFileDoesNotDecode)
{
    const EffectFixture f;
    const PatchEffect effect = f.effect(f.entryLine(0, { 20, 20, 0x08, 0, 0x0FFFFFF0 }));
    EXPECT_EQ(effect.entries,
        (std::vector<ChangedEntry> { { 0, f.entry(0), TableEntry { 20, 20, 0x08, 0xFFFFFF0 }, false } }));
}

TEST(PatchEffect, AnEntryThatNowEndsTheTable)
{
    const EffectFixture f;
    // With these fields the row no longer reads as an entry, so there is nothing to report as its
    // new state.
    const PatchEffect effect = f.effect(f.entryLine(2, { 20, 20, 0x90, 0, 0 }));
    EXPECT_EQ(effect.entries, (std::vector<ChangedEntry> { { 2, f.entry(2), std::nullopt, false } }));
}

TEST(PatchEffect, ChangedPngsByOffsetWithTheirNewLength)
{
    const EffectFixture f;
    // 8 + 8 + 4 + 4 bytes are 24. The old IEND further on is still in the flash, but the length
    // ends at the new one.
    const Bytes shorter = Bytes("\x89PNG\r\n\x1A\n", 8) + Bytes(8, '\x55') + "IEND" + Bytes(4, '\x66');
    const PatchEffect effect = f.effect(DataLines(f.flash, kPngOffset, shorter));
    EXPECT_EQ(effect.pngs, (std::vector<EmbeddedFile> { { kPngOffset, 24 } }));
    EXPECT_EQ(effect.entries, std::vector<ChangedEntry> {});
}

TEST(PatchEffect, ADestroyedPngKeepsItsOldLength)
{
    const EffectFixture f;
    // Without the first byte of its signature the PNG is gone from the patched flash, so its
    // length can only come from the flash before.
    const PatchEffect effect = f.effect(DataLines(f.flash, kPngOffset, Bytes(1, '\0')));
    EXPECT_EQ(effect.pngs, (std::vector<EmbeddedFile> { { kPngOffset, 40 } }));
}

TEST(PatchEffect, FreeFlashBeyondEveryPictureTouchesNone)
{
    const EffectFixture f;
    const PatchEffect effect = f.effect(DataLines(f.flash, kFreeFlash, Bytes(40, '\x01')));
    EXPECT_EQ(effect.entries, std::vector<ChangedEntry> {});
    EXPECT_EQ(effect.pngs, std::vector<EmbeddedFile> {});
}

} // namespace
} // namespace pictavo
