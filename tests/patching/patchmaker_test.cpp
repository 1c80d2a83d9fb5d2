// std
#include <string>
#include <variant>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "fullflash/pit.h"
#include "patching/patchmaker.h"
#include "patching/patchtext.h"
#include "support/patchapplier.h"
#include "support/patchfixture.h"

namespace pictavo {
namespace {

using test::FlashKind;

// Checks the making of a patch from replaced pictures. The fixture supplies a flash and the table
// rows read from it, and the maker answers with a patch document or with a refusal that names the
// picture. The finished text is then applied to the same bytes and the table is read again, so the
// tests judge what the patch does to a flash as well as its wording. Free space is searched from
// this offset on.
constexpr std::int64_t kFreeStart = 0x40000;

// Four pictures of 20 x 20 from 0x200000 on, erased flash from 0x40000 to
// the table.
struct Fixture {
    test::FixtureFlash flash = test::BuildFixtureFlash(FlashKind::SGold,
        { { test::DrawnPicture(20, 20, 0), 0x88, 0 }, { test::DrawnPicture(20, 20, 1), 0x88, 0 },
            { test::DrawnPicture(20, 20, 2), 0x88, 0 }, { test::DrawnPicture(20, 20, 3), 0x88, 0 } });
    // Read once from the untouched image. Make passes these rows for any image it is given, so
    // such an image must still hold the same table.
    std::vector<PictureRow> rows;

    // flash has its initialiser at the member and is ready here, which RowsOf needs for the
    // table's offset.
    Fixture() { rows = RowsOf(flash.image); }

    std::vector<PictureRow> RowsOf(const Bytes& image) const
    {
        return ReadPIT(ByteSource::fromBytes(image), flash.tableOffset, EntryLayout::Short, [](int) {}).rows;
    }

    static std::span<const std::uint8_t> View(const Bytes& image)
    {
        return { reinterpret_cast<const std::uint8_t*>(image.data()), image.size() };
    }

    // Everything but the image, the replacements and the PNG blocks is fixed. The spans in the
    // inputs borrow from the arguments, which last for the whole call.
    MadePatch Make(
        const Bytes& image, std::span<const EntryReplacement> replacements, std::string_view pngBlocks = {}) const
    {
        FullflashIdentity identity;
        // These four fields and the program name below must agree with
        // test::SGoldFixturePatchHeader, which the first test expects at the start of the text.
        identity.manufacturer = "SIEMENS";
        identity.model = "C75";
        identity.firmware = "52";
        identity.platform = "SGold";
        const PatchInputs inputs { { View(image), EntryLayout::Short, rows }, replacements, pngBlocks, kFreeStart,
            "Pictavo v1.3", identity, {} };
        return MakePatch(inputs);
    }
};

Bytes Picture(int width, int height, int seed)
{
    return test::GpfFile(test::DrawnPicture(width, height, seed), 0x88, true);
}

// The picture a refusal names; -1 for a patch.
int RefusedNumber(const MadePatch& made)
{
    // get_if gives null for any alternative but the one held, so at most one branch is taken. A
    // new kind of refusal needs its own branch here, or it would be taken for a patch.
    if (const auto* undecodable = std::get_if<UndecodableReplacement>(&made))
        return undecodable->number;
    if (const auto* size = std::get_if<SizeNotDescribable>(&made))
        return size->number;
    if (const auto* noFreeSpace = std::get_if<NoFreeSpace>(&made))
        return noFreeSpace->number;
    return -1;
}

TEST(MakePatch, BlocksInListOrderThenThePngBlocksBehindTheHeader)
{
    const Fixture fixture;
    // A pending PNG block where the free flash starts keeps it for itself.
    const std::string png = "\r\n; ##### PNG Picture 00040000 #####\r\n"
        + PatchLine(kFreeStart, Bytes(2, '\xFF'), Bytes(2, '\x33')) + kPatchLineEnd;
    // One of each kind: a smaller picture that keeps its place, an entry without new bytes, and
    // one too large for its place. The entry without bytes still gets a titled block, but its row
    // stays as it is and it is not among the placed ones.
    const std::vector<EntryReplacement> replacements
        = { { 1, Picture(10, 12, 9) }, { 2, std::nullopt }, { 3, Picture(60, 60, 4) } };
    const MadePatch made = fixture.Make(fixture.flash.image, replacements, png);
    // Has to stop the test, since std::get throws when the variant holds a refusal.
    ASSERT_TRUE(std::holds_alternative<PatchDocument>(made));
    const PatchDocument& patch = std::get<PatchDocument>(made);
    EXPECT_TRUE(patch.text.starts_with(test::SGoldFixturePatchHeader()));
    EXPECT_TRUE(patch.text.ends_with(png));
    EXPECT_EQ(patch.placedEntries, (std::vector<int> { 1, 3 }));

    // Applying to the image the patch was made from also proves that the old bytes in its lines
    // are right.
    const test::PatchApplication applied = test::ApplyPatch(fixture.flash.image, patch.text);
    ASSERT_TRUE(applied.ok()) << applied.error;
    EXPECT_EQ(applied.titles,
        (std::vector<std::string> { "; ##### Picture 001 #####", "; ##### Picture 002 #####",
            "; ##### Picture 003 #####", "; ##### PNG Picture 00040000 #####" }));
    const std::vector<PictureRow> after = fixture.RowsOf(applied.flash);
    EXPECT_EQ(after[1].width, 10);
    EXPECT_EQ(after[1].dataOffset, fixture.rows[1].dataOffset);
    EXPECT_EQ(after[2], fixture.rows[2]);
    // The large one moves to the free flash behind the PNG's bytes; the
    // search goes on behind it.
    EXPECT_EQ(after[3].width, 60);
    EXPECT_EQ(after[3].dataOffset, kFreeStart + kFreeBlockSize);
    EXPECT_GT(patch.freeSpacePosition, kFreeStart + kFreeBlockSize);
    EXPECT_EQ(applied.flash.substr(kFreeStart, 2), "\x33\x33");
}

// What the installed patches left is what a new patch is planned on: its
// free flash, and the old bytes every line expects.
TEST(MakePatch, PlansOnTheBytesGivenAndNotOnTheFileTheyCameFrom)
{
    const Fixture fixture;
    Bytes installed = fixture.flash.image;
    // 0x100 bytes of data now stand where the free flash began, so the picture has to go to
    // 0x40100. A plan made on the fixture's own image would choose 0x40000.
    installed.replace(kFreeStart, 0x100, Bytes(0x100, '\x5A'));
    const std::vector<EntryReplacement> replacements = { { 0, Picture(60, 60, 4) } };
    const MadePatch made = fixture.Make(installed, replacements);
    ASSERT_TRUE(std::holds_alternative<PatchDocument>(made));
    const std::string& text = std::get<PatchDocument>(made).text;

    // Applied to the changed image, where a line expecting FF at 0x40000 would fail.
    const test::PatchApplication applied = test::ApplyPatch(installed, text);
    ASSERT_TRUE(applied.ok()) << applied.error;
    EXPECT_EQ(fixture.RowsOf(applied.flash)[0].dataOffset, kFreeStart + 0x100);
    EXPECT_EQ(applied.flash.substr(kFreeStart, 0x100), Bytes(0x100, '\x5A'));
}

TEST(MakePatch, SaysWhichReplacementStopsIt)
{
    const Fixture fixture;
    struct Case {
        EntryReplacement replacement;
        // An index into the variant, so a change in the order of its alternatives changes these
        // numbers.
        std::size_t refusal; // the alternative of MadePatch
    };
    // Forty times the letter x is no picture file; the other one can be read, but is 300 high.
    const Case cases[] = {
        { { 2, Bytes(40, 'x') }, 3 },
        { { 1, Picture(20, 300, 1) }, 2 },
    };
    for (const Case& c : cases) {
        // A span over the single replacement inside the case.
        const MadePatch made = fixture.Make(fixture.flash.image, { &c.replacement, 1 });
        EXPECT_EQ(made.index(), c.refusal) << c.replacement.number;
        EXPECT_EQ(RefusedNumber(made), c.replacement.number);
    }

    // Nothing erased is left outside the table and the pictures.
    Bytes full = fixture.flash.image;
    // The last picture's data ends here. The three gaps below run from the start of the free flash
    // to the table, from 0x100 behind the table's start to the first picture, and from this end to
    // the end of the image. The 0x100 bytes keep the table itself intact.
    const std::int64_t dataEnd = fixture.flash.dataOffsets.back() + std::ssize(fixture.flash.data.back());
    for (const auto& [begin, end] : { std::pair { kFreeStart, fixture.flash.tableOffset },
             std::pair { fixture.flash.tableOffset + 0x100, fixture.flash.dataOffsets.front() },
             std::pair { dataEnd, std::ssize(full) } })
        full.replace(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin),
            Bytes(static_cast<std::size_t>(end - begin), '\x00'));
    // Too large for its old place, so it needs free flash. A picture that fits in place would not
    // get as far as the search.
    const std::vector<EntryReplacement> large = { { 3, Picture(60, 60, 4) } };
    const MadePatch made = fixture.Make(full, large);
    EXPECT_TRUE(std::holds_alternative<NoFreeSpace>(made));
    EXPECT_EQ(RefusedNumber(made), 3);
}

} // namespace
} // namespace pictavo
