// std
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/edithistory.h"
#include "app/entrystates.h"
#include "app/fullflashcommands.h"
#include "app/installedpatches.h"
#include "app/patchcommands.h"
#include "app/pictureview.h"
#include "app/pitcommands.h"
#include "app/replacementcommands.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "support/fixtureflashtest.h"
#include "support/patchapplier.h"
#include "support/patchfixture.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FourPictures;
using test::StoredPicture;

// Message texts put a lone carriage return between the sentence and its detail. Spelling it
// std::string(1, CR) keeps it from running into the literal beside it.
constexpr char CR = '\r';

// Common ground for the patch tests. A test loads replacements into one program, saves the patch
// as text, applies that text to the fixture's image and opens the result in a second program. What
// the second program shows is then compared with what the first one accepted, so a wrong offset,
// size or byte in the patch comes to light as a wrong picture or table row.
class PatchCommandsTest : public test::FixtureFlashTest {
protected:
    // One fixed path for the whole test. Tests rely on this to put an old file there before Save
    // and to look at the same file after a refusal.
    std::filesystem::path PatchPath() const { return program.work() / "patch.vkp"; }

    // Queues the answer to the save dialog, runs the command and returns what then stands at
    // PatchPath. After a refusal that is the older file's content, which tests compare with what
    // they wrote there. When the file already exists the command also asks about overwriting, so
    // such a test must put the answer into questionAnswers first.
    std::string Save(Outcome expected = Outcome::Completed)
    {
        program.prompter.fileAnswers.push_back(PathText(PatchPath()));
        EXPECT_EQ(AskSavePatch(*program).outcome, expected);
        return test::ReadFile(PatchPath());
    }

    // Applies the patch to the fixture and opens the result in a second program.
    test::PatchApplication ApplyAndReopen(const std::string& patch)
    {
        // The patch is applied to fixture.image, not to the bytes of an earlier result. Two
        // patches saved in one test are therefore judged separately, and fixture.image must match
        // the fullflash the program has open.
        test::PatchApplication applied = test::ApplyPatch(fixture.image, patch);
        EXPECT_TRUE(applied.ok()) << applied.error;
        // A new program for each result keeps marks, settings and rows of the first program out of
        // the comparison. It replaces the program of an earlier call, so patched refers to the
        // latest patch only, and references taken into its rows do not survive another call.
        patched = std::make_unique<test::TestProgram>();
        const std::filesystem::path path = patched->work() / "patched.bin";
        test::WriteFile(path, applied.flash);
        EXPECT_EQ(OpenFullflash(**patched, PathText(path)).outcome, Outcome::Completed);
        return applied;
    }

    // The picture expected at a row that was not replaced: 20 x 20, drawn with the row number as
    // its seed, then converted to the given type. The type must be the one the fixture was built
    // with, or the comparison fails for pixels that differ only by conversion.
    PictureBuffer Original(int row, int typeCode = 0x88) const
    {
        return test::StoredAs(test::DrawnPicture(20, 20, row), typeCode);
    }

    // The path is an optional that is dereferenced without a check, so this is for rows that exist
    // in the open table.
    bool ReplacementExists(int row) const { return !FileMissing(*program.program->replacements.pictureFile(row)); }
};

TEST_F(PatchCommandsTest, SmallerPictureStaysInItsSlot)
{
    Open(FlashKind::SGold, FourPictures());
    // 10 x 12 pixels against the 20 x 20 drawn before: the new data fits the old slot, so only the
    // entry's sizes and the data change while the data offset stays. The pictures on both sides
    // must still read as they did.
    const PictureBuffer expected = Replace(1, test::DrawnPicture(10, 12, 9));
    ASSERT_TRUE(program->replacements.marked(1));
    const std::string patch = Save();
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Done successfully" });
    ApplyAndReopen(patch);
    const PictureRow& row = (*patched)->rows[1];
    EXPECT_EQ(row.width, 10);
    EXPECT_EQ(row.height, 12);
    EXPECT_EQ(row.typeCode, 0x88);
    EXPECT_EQ(row.secondType, 0x00);
    EXPECT_EQ(row.dataOffset, program->rows[1].dataOffset);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(1), expected));
    for (int other : { 0, 2, 3 })
        EXPECT_TRUE(test::SamePicture(ShownInPatched(other), Original(other))) << other;
    // A completed save uses the replacements up: the mark, the stored file and the Save Patch
    // entry all go. The free space position stays at 0x40000, because a picture written in place
    // takes no free flash.
    EXPECT_FALSE(program->replacements.marked(1));
    EXPECT_FALSE(ReplacementExists(1));
    EXPECT_FALSE(EntryStatesOf(*program).savePatch);
    EXPECT_EQ(program->flash.freeSpacePosition, 0x40000);
}

// What differs between the kinds of fullflash: how long a patch line for one table entry is, and
// where the search for free flash first finds room.
struct LayoutCase {
    FlashKind kind;
    // A line is eight address digits, a colon and a blank, then the old bytes, a blank and the new
    // bytes, two digits a byte. An 8-byte entry gives 10 + 16 + 1 + 16 = 43 characters, a 12-byte
    // entry 10 + 24 + 1 + 24 = 59.
    std::size_t tableLineWidth;
    std::int64_t freeFlash;
};

class PatchLayouts : public PatchCommandsTest, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(PatchLayouts, PicturesStayOrMoveOneAfterTheOther)
{
    const LayoutCase& c = GetParam();
    Open(c.kind, FourPictures());
    // 16 x 16 fits the slot of a 20 x 20 picture, while 30 x 25 and 24 x 24 are meant to outgrow
    // theirs. One patch thus mixes a picture in place with two that move, and the second of these
    // also changes its type to 0x8A.
    const PictureBuffer stays = Replace(0, test::DrawnPicture(16, 16, 5));
    const PictureBuffer first = Replace(1, test::DrawnPicture(30, 25, 6));
    const PictureBuffer second = Replace(2, test::DrawnPicture(24, 24, 7), 0x8A);
    const test::PatchApplication applied = ApplyAndReopen(Save());
    ASSERT_TRUE(applied.ok());

    std::vector<std::size_t> tableLines;
    for (const test::AppliedLine& line : applied.lines) {
        // Lines whose offset lies in the four table entries are collected apart, since their width
        // depends on the entry size. Of the other lines only full ones are measured: 16 bytes give
        // 10 + 32 + 1 + 32 = 75 characters.
        if (line.offset >= fixture.tableOffset && line.offset < fixture.tableOffset + 4 * fixture.entrySize) {
            tableLines.push_back(line.width);
        } else if (line.count == 16) {
            EXPECT_EQ(line.width, 75u);
        }
    }
    // Three replaced pictures give three entry lines, the one in place included, because its width
    // and height change too. The untouched fourth entry must not appear.
    EXPECT_EQ(tableLines, std::vector<std::size_t>(3, c.tableLineWidth));

    const auto& rows = (*patched)->rows;
    EXPECT_EQ(rows[0].dataOffset, program->rows[0].dataOffset);
    const std::int64_t firstAt = rows[1].dataOffset;
    const std::int64_t secondAt = rows[2].dataOffset;
    EXPECT_EQ(firstAt, c.freeFlash);
    const std::int64_t firstSize
        = static_cast<std::int64_t>(test::StoredAs(test::StoredAs(test::DrawnPicture(30, 25, 6), 0x08), 0x88).dataSize);
    // The next picture starts at the first multiple of 16 strictly beyond the data before it. A
    // size of 33 gives (2 + 1) * 16 = 48, and a size of 32 also gives 48 and not 32, so at least
    // one byte stays between the two pictures.
    EXPECT_EQ(secondAt, c.freeFlash + (firstSize / 16 + 1) * 16);
    EXPECT_EQ(rows[2].typeCode, 0x8A);
    EXPECT_EQ(rows[2].width, 24);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(0), stays));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(1), first));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(2), second));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), Original(3)));
    // The position moves past the pictures just placed, so that a later patch from the same
    // program does not claim the same flash again.
    EXPECT_GT(program->flash.freeSpacePosition, secondAt);
}

// SGold and NewSGold share the 43-character entry line and differ in where free flash begins; E71
// shares that start with NewSGold but has the longer entries. Each pair of cases therefore differs
// in a known way.
INSTANTIATE_TEST_SUITE_P(Kinds, PatchLayouts,
    ::testing::Values(LayoutCase { FlashKind::SGold, 43, 0x40000 }, LayoutCase { FlashKind::NewSGold, 43, 0x1000000 },
        LayoutCase { FlashKind::E71, 59, 0x1000000 }),
    [](const auto& info) {
        return std::string(info.param.kind == FlashKind::SGold ? "SGold"
                : info.param.kind == FlashKind::NewSGold       ? "NewSGold"
                                                               : "E71");
    });

struct TailCase {
    const char* name;
    int oldWidth;
    int oldHeight;
    int newWidth;
    int newHeight;
    // Zero means that the case makes no claim about the bytes behind the data; the check then
    // compares two empty strings. The picture that follows is checked in either case.
    std::int64_t erasedAfterData; // 0xFF bytes behind the new data
};

class PatchTails : public PatchCommandsTest, public ::testing::WithParamInterface<TailCase> { };

// Uncompressed 8-bit pictures take one byte a pixel, so sizes pick the tail.
TEST_P(PatchTails, PictureInPlaceNeverChangesTheNextOne)
{
    const TailCase& c = GetParam();
    std::vector<StoredPicture> pictures = FourPictures(0x05);
    // Only picture 1 gets the case's old size, and that size is its slot. Its neighbours keep 20 x
    // 20, so Original still describes them.
    pictures[1].picture = test::DrawnPicture(c.oldWidth, c.oldHeight, 1);
    Open(FlashKind::SGold, pictures);
    const PictureBuffer expected = Replace(1, test::DrawnPicture(c.newWidth, c.newHeight, 8), 0x05);
    const test::PatchApplication applied = ApplyAndReopen(Save());
    const std::int64_t at = program->rows[1].dataOffset;
    EXPECT_EQ((*patched)->rows[1].dataOffset, at);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(1), expected));
    EXPECT_TRUE(test::SamePicture(ShownInPatched(2), Original(2, 0x05)));
    // One byte a pixel makes the end of the new data plain arithmetic. For 31 x 1 it is 31 bytes
    // behind the start, and the remaining 400 - 31 = 369 bytes of the slot must read 0xFF.
    const auto behind = static_cast<std::size_t>(at + c.newWidth * c.newHeight);
    EXPECT_EQ(applied.flash.substr(behind, static_cast<std::size_t>(c.erasedAfterData)),
        Bytes(static_cast<std::size_t>(c.erasedAfterData), '\xFF'));
    // From the next picture's data to the end of the image nothing may differ from the original.
    // This catches a tail that runs over the slot even where the picture behind would still look
    // right.
    const std::size_t next = static_cast<std::size_t>(program->rows[2].dataOffset);
    EXPECT_EQ(applied.flash.substr(next), fixture.image.substr(next));
}

// The sizes are chosen by what is left after full lines of 16: 31 leaves 15, 21 leaves an odd 5.
// The 21 bytes occur once in a slot of 400 and once in a slot of exactly 21, where one byte more
// for an even count would already lie outside. The last case puts 8 bytes into a slot of 9, with
// no full line at all.
INSTANTIATE_TEST_SUITE_P(Tails, PatchTails,
    ::testing::Values(TailCase { "FifteenLeftErasesTheSlot", 20, 20, 31, 1, 400 - 31 },
        TailCase { "OddRestRoundedUp", 20, 20, 7, 3, 0 }, TailCase { "OddRestFillsTheSlot", 7, 3, 3, 7, 0 },
        TailCase { "TinyPictureInATinySlot", 3, 3, 2, 4, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchCommandsTest, SecondPatchSearchesOnFromTheFirst)
{
    Open(FlashKind::SGold, FourPictures());
    const PictureBuffer first = Replace(1, test::DrawnPicture(30, 30, 1));
    // The first patch takes flash from 0x40000 on, and the program remembers how far it went
    // although its own fullflash is not changed by saving.
    ApplyAndReopen(Save());
    EXPECT_EQ((*patched)->rows[1].dataOffset, 0x40000);
    Replace(2, test::DrawnPicture(30, 30, 2));
    // Save uses the same path again, so the overwrite question has to be answered with yes.
    program.prompter.questionAnswers = { true };
    ApplyAndReopen(Save());
    const auto firstSize = static_cast<std::int64_t>(first.dataSize);
    EXPECT_EQ((*patched)->rows[2].dataOffset, 0x40000 + (firstSize / 16 + 1) * 16);
    // The second patch is built on the unchanged fullflash and holds picture 2 only. Picture 1 is
    // therefore back at its original offset in this result, although the first patch had moved it.
    EXPECT_EQ((*patched)->rows[1].dataOffset, program->rows[1].dataOffset);
}

// The last entry has no following entry to bound its room, so only its own data size can do so.
// The test tries a picture of exactly that size and then one slightly larger.
TEST_F(PatchCommandsTest, LastPictureKeepsItsOwnRoomOnly)
{
    // Uncompressed 16-bit: the data size is exactly 2 bytes a pixel.
    std::vector<StoredPicture> pictures = FourPictures(0x08);
    pictures.back().picture = test::DrawnPicture(10, 10, 3);
    Bytes image = test::BuildFixtureFlash(FlashKind::SGold, pictures).image;
    // The three pictures before it take 20 * 20 * 2 = 800 bytes each, so the last one begins at 3
    // * 800. Its own data is 10 * 10 * 2 = 200 bytes, and the 16 marker bytes put right behind it
    // show whether anything writes past them.
    const std::int64_t lastData = 0x200000 + 3 * 800;
    image.replace(static_cast<std::size_t>(lastData + 200), 16, Bytes(16, '\x5A'));
    OpenImage(image);
    // With this setting off the program asks about compression when a picture is loaded. Answering
    // no keeps the data at 2 bytes a pixel, so the test can tell exactly whether it fits.
    program->settings.cmpGPF = false;

    program.prompter.questionAnswers = { false };
    const PictureBuffer same = Replace(3, test::DrawnPicture(10, 10, 8));
    const auto inPlace = ApplyAndReopen(Save());
    EXPECT_EQ((*patched)->rows[3].dataOffset, lastData);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), same));
    EXPECT_EQ(inPlace.flash.substr(lastData + 200, 16), Bytes(16, '\x5A'));

    program.prompter.questionAnswers = { false, true }; // uncompressed; overwrite the first patch
    // 11 * 10 * 2 = 220 bytes against a room of 200: the picture must move. It lands at 0x40000
    // because the first patch stayed in place and used no free flash.
    const PictureBuffer larger = Replace(3, test::DrawnPicture(11, 10, 8), 0x88);
    ApplyAndReopen(Save());
    EXPECT_EQ((*patched)->rows[3].dataOffset, 0x40000);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), larger));
}

// A last picture whose data the file cuts short reads as zeros past the
// end; its room ends with the file, so a picture of its full size moves.
TEST_F(PatchCommandsTest, LastSlotEndsWithTheFile)
{
    std::vector<StoredPicture> pictures = FourPictures(0x08);
    pictures.back().picture = test::DrawnPicture(10, 10, 3);
    const std::int64_t lastData = 0x200000 + 3 * 800;
    // The file ends 100 bytes into the last picture's 200 bytes of data. A picture of the same
    // size then has only 100 bytes of room, although the table still describes a full 10 x 10
    // picture.
    OpenImage(test::BuildFixtureFlash(FlashKind::SGold, pictures).image.substr(0, lastData + 100));
    program->settings.cmpGPF = false;
    program.prompter.questionAnswers = { false };
    const PictureBuffer same = Replace(3, test::DrawnPicture(10, 10, 8));
    const std::string patch = Save();
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Done successfully" });
    const test::PatchApplication applied = ApplyAndReopen(patch);
    // A patch line that reaches past the end would name old bytes the file does not have, so each
    // line's offset plus its count is held against the file length.
    for (const test::AppliedLine& line : applied.lines)
        EXPECT_LE(line.offset + line.count, lastData + 100) << line.offset;
    EXPECT_EQ((*patched)->rows[3].dataOffset, 0x40000);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), same));
}

// Four bytes of data at the very end of the file stay in place; the line
// that would hold 16 bytes is cut at the end.
TEST_F(PatchCommandsTest, LinesOfAPictureInPlaceEndWithTheFile)
{
    std::vector<StoredPicture> pictures = FourPictures(0x08);
    // 2 x 1 pixels at 2 bytes each give the 4 bytes that the file keeps behind lastData. The new
    // picture has the same size, so it fits exactly and its single data line must have a count of
    // 4.
    pictures.back().picture = test::DrawnPicture(2, 1, 3);
    const std::int64_t lastData = 0x200000 + 3 * 800;
    OpenImage(test::BuildFixtureFlash(FlashKind::SGold, pictures).image.substr(0, lastData + 4));
    program->settings.cmpGPF = false;
    program.prompter.questionAnswers = { false };
    const PictureBuffer same = Replace(3, test::DrawnPicture(2, 1, 8));
    const std::string patch = Save();
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Done successfully" });
    const test::PatchApplication applied = ApplyAndReopen(patch);
    ASSERT_FALSE(applied.lines.empty());
    // The line for the picture data is expected last in the patch, after any line for the table.
    EXPECT_EQ(applied.lines.back().offset, lastData);
    EXPECT_EQ(applied.lines.back().count, 4);
    EXPECT_EQ((*patched)->rows[3].dataOffset, lastData);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(3), same));
}

// A table whose entries do not point at their data in order. With dataOf { 0, 2, 1, 3 } entry 1
// shows the data stored for picture 2 and entry 2 that for picture 1.
struct SharedRoomCase {
    const char* name;
    std::vector<int> dataOf; // entry i points at the data stored for picture dataOf[i]
    int replaced;
    int newSide; // the new picture is newSide x newSide
};

class PatchSharedRooms : public PatchCommandsTest, public ::testing::WithParamInterface<SharedRoomCase> { };

// In place the new data would overwrite a picture that stays: one whose data
// lies between the replaced picture's data and its next entry's, or the very
// data another entry shows with its old size and type. Such a picture moves.
TEST_P(PatchSharedRooms, OtherPicturesDataIsNeverWrittenOver)
{
    const SharedRoomCase& c = GetParam();
    fixture = test::BuildFixtureFlash(FlashKind::SGold, FourPictures());
    Bytes image = fixture.image;
    // Only the pointers are rewritten. An entry takes 8 bytes with the pointer in the last 4, low
    // byte first, and a pointer is the file offset plus 0xA0000000, so data at 0x200000 is written
    // as 0xA0200000.
    for (std::size_t i = 0; i < c.dataOf.size(); ++i)
        image.replace(static_cast<std::size_t>(fixture.tableOffset + static_cast<std::int64_t>(i) * 8 + 4), 4,
            LittleEndianBytes(0xA0000000u + static_cast<std::uint32_t>(fixture.dataOffsets[c.dataOf[i]]), 4));
    OpenImage(image);
    const PictureBuffer expected = Replace(c.replaced, test::DrawnPicture(c.newSide, c.newSide, 9));
    const test::PatchApplication applied = ApplyAndReopen(Save());
    EXPECT_EQ((*patched)->rows[static_cast<std::size_t>(c.replaced)].dataOffset, 0x40000);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(c.replaced), expected));
    // The whole data area, from 0x200000 to the end of the last picture's data, must keep its
    // bytes. Checking only the pictures shown would miss harm to data that no entry happens to
    // show.
    const std::size_t areaEnd = static_cast<std::size_t>(fixture.dataOffsets.back()) + fixture.data.back().size();
    EXPECT_EQ(applied.flash.substr(0x200000, areaEnd - 0x200000), image.substr(0x200000, areaEnd - 0x200000));
}

// In the first case entry 1 points two slots on, so the room of entry 0 seems to hold a 25 x 25
// picture, though entry 2 shows what lies between. In the other two a 12 x 12 picture would fit
// easily, but its data is also shown by another entry, once before and once behind the replaced
// one, so the search has to look in both directions.
INSTANTIATE_TEST_SUITE_P(Tables, PatchSharedRooms,
    ::testing::Values(SharedRoomCase { "NextEntryBeyondAnotherPicture", { 0, 2, 1, 3 }, 0, 25 },
        SharedRoomCase { "DataSharedWithAnEarlierEntry", { 0, 1, 0, 3 }, 2, 12 },
        SharedRoomCase { "DataSharedWithALaterEntry", { 0, 1, 2, 1 }, 1, 12 }),
    [](const auto& info) { return std::string(info.param.name); });

// Bytes that begin with the PNG signature and end with the closing IEND chunk, filled with 0x22
// between them. It is no picture that could be decoded; start and end are what matters here. The
// length must be at least 20, 8 for the signature and 12 for the chunk.
Bytes OldPng(std::int64_t length)
{
    Bytes png(static_cast<std::size_t>(length), '\x22');
    png.replace(0, 8, "\x89PNG\r\n\x1A\n");
    // The chunk begins with four zero bytes, so its length of 12 has to be given; as a plain C
    // string it would end at once.
    png.replace(static_cast<std::size_t>(length - 12), 12, Bytes("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    return png;
}

// Keeps signature and closing chunk and fills the length - 20 bytes between them, so that two PNGs
// made with different fills can be told apart byte by byte.
Bytes NewPng(std::int64_t length, char fill)
{
    Bytes png = OldPng(length);
    png.replace(8, static_cast<std::size_t>(length - 20), Bytes(static_cast<std::size_t>(length - 20), fill));
    return png;
}

// Adds PNGs outside the picture table to the fixture. They are changed by address, and their patch
// blocks wait in a file of the temporary folder until a patch is saved.
class ChangePngTest : public PatchCommandsTest {
protected:
    void SetUp() override
    {
        Bytes image = test::BuildFixtureFlash(FlashKind::SGold, FourPictures()).image;
        image.replace(0x300000, 1000, OldPng(1000));
        image.replace(0x310000, 600, OldPng(600));
        // A byte that is not 0xFF right behind the second PNG. With it a PNG of 601 bytes is
        // refused here, while the 1000-byte PNG at 0x300000 accepts 1002 bytes and refuses 1003.
        image[0x310000 + 600] = '\x00';
        OpenImage(image);
    }

    // The file name carries the address in the fullflash, written in hexadecimal, so name decides
    // which PNG is changed and is as much a test input as the bytes.
    void Change(const std::string& name, const Bytes& png, Outcome expected = Outcome::Completed)
    {
        const std::filesystem::path path = program.work() / name;
        test::WriteFile(path, png);
        program.prompter.fileAnswers.push_back(PathText(path));
        EXPECT_EQ(AskChangePNG(*program).outcome, expected) << name;
    }

    std::filesystem::path Pending() const { return program.tmp() / ReplacementStore::kPngPatchName; }
};

TEST_F(ChangePngTest, PngBlocksFollowThePictureBlocksInTheirOrder)
{
    const Bytes first = NewPng(1002, '\x44');
    const Bytes second = NewPng(580, '\x55');
    Change("00300000.png", first);
    Change("00310000.png", second);
    EXPECT_TRUE(program->replacements.pngPending());
    EXPECT_TRUE(EntryStatesOf(*program).savePatch);
    EXPECT_TRUE(program.prompter.messages().empty());
    // The picture is loaded after both PNG changes, yet its block must come first in the patch.
    // The order of the titles is therefore not simply the order of the commands.
    Replace(1, test::DrawnPicture(10, 10, 1));
    const test::PatchApplication applied = ApplyAndReopen(Save());
    EXPECT_EQ(applied.titles,
        (std::vector<std::string> {
            "; ##### Picture 001 #####", "; ##### PNG Picture 00300000 #####", "; ##### PNG Picture 00310000 #####" }));
    EXPECT_EQ(applied.flash.substr(0x300000, 1002), first);
    // A PNG shorter than the old one is filled up with 0xFF to the old length: 580 + 20 = 600. The
    // byte behind that keeps its 0x00, which shows that the filling stops there.
    EXPECT_EQ(applied.flash.substr(0x310000, 600), second + Bytes(20, '\xFF'));
    EXPECT_EQ(applied.flash[0x310000 + 600], '\x00');
    EXPECT_FALSE(program->replacements.pngPending());
    EXPECT_TRUE(FileMissing(Pending()));
}

TEST_F(ChangePngTest, ChangingAPngAgainKeepsOnlyItsNewestBlock)
{
    // Two blocks for one PNG would both carry the fullflash's old bytes, and
    // the second could not apply after the first.
    const Bytes newest = NewPng(990, '\x77');
    Change("00300000.png", NewPng(1002, '\x44'));
    Change("00310000.png", NewPng(580, '\x55'));
    // The same address as the first change, written without leading zeros. The blocks must be
    // matched by address and not by name; the new one goes to the end and its title shows the name
    // as given.
    Change("300000.png", newest);
    const test::PatchApplication applied = ApplyAndReopen(Save());
    EXPECT_EQ(applied.titles,
        (std::vector<std::string> { "; ##### PNG Picture 00310000 #####", "; ##### PNG Picture 300000 #####" }));
    EXPECT_EQ(applied.flash.substr(0x300000, 1000), newest + Bytes(10, '\xFF'));
}

TEST_F(ChangePngTest, RefusalsLeaveThePendingPatchAlone)
{
    program.loadEnglish();
    Change("00300000.png", NewPng(900, '\x44'));
    const Bytes pending = test::ReadFile(Pending());
    struct Refusal {
        const char* name;
        std::int64_t length;
        const char* message;
    };
    // The refusals in turn: one byte more than each PNG's limit, a name that is not hexadecimal,
    // and addresses where no PNG starts. Those last messages repeat the address with eight digits,
    // so 2FFF00 comes back as 002FFF00. That address lies 256 bytes before the PNG, and 00300004
    // lies inside it.
    const Refusal refusals[] = {
        { "00300000.png", 1003, "Too large size!" },
        { "00310000.png", 601, "Too large size!" },
        { "0030000G.png", 100, "This is not PNG!" },
        { "003FFFF0.png", 100, "This is not PNG!\r003FFFF0" },
        // An "IEND" follows both, but no PNG starts there.
        { "2FFF00.png", 100, "This is not PNG!\r002FFF00" },
        { "00300004.png", 100, "This is not PNG!\r00300004" },
    };
    for (const Refusal& refusal : refusals) {
        program.prompter.prompts.clear();
        Change(refusal.name, NewPng(refusal.length, '\x66'), Outcome::Stopped);
        EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { refusal.message }) << refusal.name;
        // The pending file is compared byte by byte after each refusal, since a refused change
        // must neither add a block nor drop the valid one for the same address.
        EXPECT_EQ(test::ReadFile(Pending()), pending);
    }
    EXPECT_TRUE(program->replacements.pngPending());
}

// A patch that fails its own check would reach the phone as written: it never
// takes the place of the file chosen, an old patch there stays as it was, and
// the pending blocks stay for another try.
TEST_F(ChangePngTest, SavePatchRemovesAPatchThatFailsItsCheck)
{
    program.loadEnglish();
    // A regular change comes first so that the program knows of a pending patch; the file it wrote
    // is then replaced by a block with a wrong old byte, 00 where the fullflash holds FF.
    Change("00300000.png", NewPng(1000, '\x44'));
    const std::string broken = "\r\n; ##### PNG Picture 00380000 #####\r\n00380000: 00 01\r\n";
    test::WriteFile(Pending(), broken);
    Save(Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "The patch just written failed its own check, so it was removed. This is a fault "
                                   "of Pictavo; please report it!\r"
            + PathText(PatchPath()) + "\rline 11: old bytes 00 do not match the file, which holds FF at 00380000" });
    EXPECT_TRUE(FileMissing(PatchPath()));

    // The second round has an older patch at the chosen path. Agreeing to overwrite it is not
    // enough to lose it: the new patch fails its check before it could take that place.
    const std::string old = "00000010: 00 01\r\n";
    test::WriteFile(PatchPath(), old);
    program.prompter.prompts.clear();
    program.prompter.questionAnswers = { true };
    EXPECT_EQ(Save(Outcome::Stopped), old);
    ASSERT_EQ(program.prompter.questions().size(), 1u);
    EXPECT_EQ(program.prompter.messageTexts().size(), 1u);
    std::vector<std::string> names;
    // The folder is listed because a leftover would not show at the chosen path: exactly one
    // patch.vkp and no file ending in .part may remain.
    for (const auto& entry : std::filesystem::directory_iterator(PatchPath().parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "patch.vkp"), 1);
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".part"); }), 0);
    EXPECT_TRUE(program->replacements.pngPending());
    EXPECT_EQ(test::ReadFile(Pending()), broken);
    EXPECT_TRUE(EntryStatesOf(*program).savePatch);
}

// Every line's old bytes are the fullflash's: two changes of the same bytes
// could not both apply, so the later one is refused when it is made.
TEST_F(ChangePngTest, AChangeOverAnEarlierChangesBytesIsRefused)
{
    program.loadEnglish();
    Bytes image = fixture.image;
    image.replace(0x320000, 200, OldPng(200));
    // This PNG starts 0x40 bytes into the first and shares its closing chunk, so it is 200 - 64 =
    // 136 bytes long and a new one of 100 bytes fits.
    image.replace(0x320040, 8, "\x89PNG\r\n\x1A\n"); // a second PNG that ends where the first does
    const std::int64_t pictureData = program->rows[1].dataOffset;
    image.replace(static_cast<std::size_t>(pictureData + 16), 48, OldPng(48)); // a PNG among a picture's bytes
    OpenImage(image);
    const std::string overlap = "This change would write bytes that an earlier change of the same patch writes!\r";

    Change("00320000.png", NewPng(200, '\x44'));
    const Bytes pending = test::ReadFile(Pending());
    program.prompter.prompts.clear();
    Change("00320040.png", NewPng(100, '\x55'), Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { overlap + "PNG Picture 00320000: 00320040-003200C7" });
    EXPECT_EQ(test::ReadFile(Pending()), pending);

    // A picture that stays in place over a pending PNG block is refused when it is loaded.
    const std::string pngName = HexText(static_cast<std::uint64_t>(pictureData + 16), 8);
    Change(pngName + ".png", NewPng(48, '\x66'));
    program.prompter.prompts.clear();
    // The 48 bytes of the PNG begin 16 bytes into the picture's data and lie wholly inside what
    // the picture would write, so the message names the PNG's full range, from + 16 to + 16 + 47.
    // The refused load must leave neither mark nor file behind.
    Replace(1, test::DrawnPicture(10, 10, 9), 0x88, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { overlap + "PNG Picture " + pngName + ": " + pngName + "-"
            + HexText(static_cast<std::uint64_t>(pictureData + 16 + 47), 8) });
    EXPECT_FALSE(program->replacements.marked(1));
    EXPECT_FALSE(ReplacementExists(1));

    // And a PNG over a picture loaded earlier when the PNG is changed.
    OpenImage(image);
    Replace(1, test::DrawnPicture(10, 10, 9));
    ASSERT_TRUE(program->replacements.marked(1));
    program.prompter.prompts.clear();
    Change(pngName + ".png", NewPng(48, '\x66'), Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { overlap + "Picture 0001: " + pngName + "-"
            + HexText(static_cast<std::uint64_t>(pictureData + 16 + 47), 8) });
    EXPECT_FALSE(program->replacements.pngPending());

    // Apart, both go into one patch that applies.
    Change("00300000.png", NewPng(1000, '\x44'));
    const test::PatchApplication applied = ApplyAndReopen(Save());
    EXPECT_EQ(applied.titles,
        (std::vector<std::string> { "; ##### Picture 001 #####", "; ##### PNG Picture 00300000 #####" }));
}

TEST_F(ChangePngTest, FirstChangeAfterOpeningDropsAStalePendingPatch)
{
    // A pending file lies in the temporary folder although this program has made no PNG change
    // yet. Its blocks belong to something else, so the first change must start the file anew and
    // not append to it.
    test::WriteFile(Pending(), "00000000: 00 01\r\n");
    Change("00300000.png", NewPng(1000, '\x44'));
    const std::string pending = test::ReadFile(Pending());
    // The 38 characters are the line break before the title, 34 characters of title and the line
    // break behind it. They stand at the very start, so nothing of the old content is in front.
    EXPECT_EQ(pending.substr(0, 38), "\r\n; ##### PNG Picture 00300000 #####\r\n");
    EXPECT_EQ(pending.find("00000000:"), std::string::npos);
}

// Undo and redo of the commands that change the replacement store.
class EditHistoryTest : public ChangePngTest {
protected:
    // Everything the replacement store holds: the temporary folder's files,
    // the marks and the flags.
    struct StoreView {
        std::map<std::string, Bytes> files;
        std::string marks;
        bool pngPending = false;
        bool folderLoaded = false;

        friend bool operator==(const StoreView&, const StoreView&) = default;
    };

    // Takes a snapshot that can be compared as a whole. The marks become one character a row, so a
    // mark on row 1 alone reads 0100, and the files are held with their content, since a
    // replacement over a replacement changes bytes but not the marks.
    StoreView View()
    {
        StoreView view;
        for (const auto& file : std::filesystem::directory_iterator(program.tmp()))
            view.files[file.path().filename().string()] = test::ReadFile(file.path());
        for (const PictureRow& row : program->rows)
            view.marks += program->replacements.marked(row.position) ? '1' : '0';
        view.pngPending = program->replacements.pngPending();
        view.folderLoaded = program->replacements.folderLoaded();
        return view;
    }

    // Runs an edit the way the program runs a command, inside the history, which can then compare
    // the store before and after it. The edit is reported as completed whatever it did; its real
    // outcome is checked within the edit, and whether a step is kept is left to the history.
    void Recorded(ControlId step, const std::function<void()>& edit)
    {
        static_cast<void>(program->history.record(*program, step, [&edit] {
            edit();
            return CommandResult::completed();
        }));
    }
    void LoadRecorded(int row, int seed)
    {
        Recorded(ControlId::LoadPicture, [=, this] { Replace(row, Picture(seed)); });
    }
    void DiscardRecorded(int row)
    {
        // The command works on the selected row, so the row has to be chosen before the edit runs.
        program->selectedRow = row;
        Recorded(ControlId::DiscardReplacement,
            [this] { EXPECT_EQ(DiscardReplacement(*program).outcome, Outcome::Completed); });
    }
    void ChangeRecorded(char fill)
    {
        Recorded(ControlId::ChangePng, [=, this] { Change("00300000.png", NewPng(1000, fill)); });
    }
    // The file names are row numbers, so this marks rows 0 and 3 in one step. The folder may exist
    // from an earlier call; both files are then written again with the same content.
    void LoadFolderRecorded()
    {
        const std::filesystem::path folder = program.work() / "folder";
        std::filesystem::create_directories(folder);
        test::WriteFile(folder / "0000.gpf2", test::GpfFile(Picture(5), 0x08, true));
        test::WriteFile(folder / "0003.gpf2", test::GpfFile(Picture(6), 0x08, true));
        Recorded(ControlId::LoadPictures, [this, folder] {
            EXPECT_EQ(
                LoadPictures(*program, { PathText(folder), 0x88, [] { return true; } }).outcome, Outcome::Completed);
        });
    }
    // The height grows with the seed, so two seeds differ in size as well as in pixels. The seeds
    // used here give heights of 9 to 14, within the 20 x 20 of the fixture's pictures.
    static PictureBuffer Picture(int seed) { return test::DrawnPicture(10, 8 + seed, seed); }

    // The patch Save Patch writes after the steps, on the fullflash opened anew.
    std::string SavedAfter(const std::function<void()>& steps)
    {
        EXPECT_EQ(OpenFullflash(*program, PathText(flashPath)).outcome, Outcome::Completed);
        program->settings.cmpGPF = true;
        steps();
        std::filesystem::remove(PatchPath());
        return Save();
    }
};

TEST_F(EditHistoryTest, UndoRestoresTheStoreAsItStoodAndRedoAsTheCommandLeftIt)
{
    struct Case {
        const char* name;
        std::function<void()> before; // not recorded
        std::function<void()> edit;
        ControlId step;
    };
    // Each case gives a state to start from and an edit to undo. Where a replacement or a PNG
    // block exists already, undo has to bring back the earlier content and not merely remove the
    // new one. Discarding rows 0 and 3 makes two steps, and the second takes away the last mark.
    const Case cases[] = {
        { "load", [] {}, [this] { LoadRecorded(1, 1); }, ControlId::LoadPicture },
        { "load over a replacement", [this] { Replace(1, Picture(1)); }, [this] { LoadRecorded(1, 2); },
            ControlId::LoadPicture },
        { "discard", [this] { Replace(2, Picture(3)); }, [this] { DiscardRecorded(2); },
            ControlId::DiscardReplacement },
        { "discard the last mark", [this] { LoadFolderRecorded(); },
            [this] {
                DiscardRecorded(0);
                DiscardRecorded(3);
            },
            ControlId::DiscardReplacement },
        { "change png", [this] { Replace(1, Picture(1)); }, [this] { ChangeRecorded('\x44'); }, ControlId::ChangePng },
        { "change png again", [this] { Change("00300000.png", NewPng(1000, '\x44')); },
            [this] { ChangeRecorded('\x55'); }, ControlId::ChangePng },
        { "load pictures", [this] { Replace(1, Picture(1)); }, [this] { LoadFolderRecorded(); },
            ControlId::LoadPictures },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(OpenFullflash(*program, PathText(flashPath)).outcome, Outcome::Completed);
        program->settings.cmpGPF = true;
        c.before();
        // Some preparations go through the recording helpers. Clearing the history here means that
        // undo stops at the state captured next and does not go back beyond it.
        program->history.clear();
        const StoreView before = View();
        c.edit();
        const StoreView after = View();
        // Guards the test itself: if the edit changed nothing, the comparisons after undo and redo
        // would hold without proving anything.
        ASSERT_NE(before, after);
        program.prompter.prompts.clear();
        EXPECT_EQ(program->history.undoEntry(), c.step);
        // ASSERT leaves the test when a step fails. With EXPECT a step that stays on the history
        // would keep this loop going without end.
        while (program->history.canUndo())
            ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
        EXPECT_EQ(View(), before);
        EXPECT_EQ(program->history.redoEntry(), c.step);
        while (program->history.canRedo())
            ASSERT_EQ(Redo(*program).outcome, Outcome::Completed);
        EXPECT_EQ(View(), after);
        EXPECT_TRUE(program.prompter.messages().empty());
    }
}

// Builds the same marks and pending blocks twice, once through undo or redo and once directly, and
// requires the two patches to be equal as text. A file or mark left over from an undone step would
// show up as an additional or different block.
TEST_F(EditHistoryTest, SavePatchAfterUndoOrRedoWritesWhatTheMarksSay)
{
    struct Case {
        const char* name;
        // The ASSERT checks inside these functions leave only the function and not the test; the
        // comparison of the two patches still runs after one has failed.
        std::function<void()> steps;
        std::function<void()> same; // the same marks and pending blocks, reached without undo
    };
    const Case cases[] = {
        { "load undone",
            [this] {
                LoadRecorded(0, 1);
                LoadRecorded(1, 2);
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
            },
            [this] { Replace(0, Picture(1)); } },
        { "load undone and redone",
            [this] {
                LoadRecorded(0, 1);
                LoadRecorded(1, 2);
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
                ASSERT_EQ(Redo(*program).outcome, Outcome::Completed);
            },
            [this] {
                Replace(0, Picture(1));
                Replace(1, Picture(2));
            } },
        { "replacement over a replacement undone",
            [this] {
                LoadRecorded(1, 1);
                LoadRecorded(1, 2);
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
            },
            [this] { Replace(1, Picture(1)); } },
        { "discard undone",
            [this] {
                LoadRecorded(1, 2);
                DiscardRecorded(1);
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
            },
            [this] { Replace(1, Picture(2)); } },
        { "png change undone",
            [this] {
                LoadRecorded(1, 2);
                ChangeRecorded('\x44');
                ChangeRecorded('\x55');
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
            },
            [this] {
                Replace(1, Picture(2));
                Change("00300000.png", NewPng(1000, '\x44'));
            } },
        { "load pictures undone and redone",
            [this] {
                LoadFolderRecorded();
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
                LoadRecorded(2, 3);
                ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
                ASSERT_EQ(Redo(*program).outcome, Outcome::Completed);
            },
            [this] { Replace(2, Picture(3)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string afterUndo = SavedAfter(c.steps);
        // Saving ends the history in both directions. The replacements have been used up by the
        // patch, so an older step would have no matching state to return to.
        EXPECT_FALSE(program->history.canUndo());
        EXPECT_FALSE(program->history.canRedo());
        const std::string plain = SavedAfter(c.same);
        EXPECT_EQ(afterUndo, plain);
        // Two patches without any picture would be equal as well, so one block at least has to be
        // present.
        EXPECT_NE(afterUndo.find("; ##### Picture"), std::string::npos);
    }
}

TEST_F(EditHistoryTest, TheEntriesNameTheirStepAndNeedAnEditableFullflash)
{
    program.loadEnglish();
    const auto states = [this] {
        const EntryStates entries = EntryStatesOf(*program);
        return std::pair { entries.undo, entries.redo };
    };
    const auto captions = [this] {
        // The caption is read once from the edit menu's undo entry and once from the list's redo
        // entry, so both places are covered. The result is an optional that is empty for a command
        // without a history caption, as Save Patch shows further down.
        return *HistoryCaption(*program, ControlId::EditUndo) + " | " + *HistoryCaption(*program, ControlId::ListRedo);
    };
    EXPECT_EQ(states(), std::pair(false, false));
    EXPECT_EQ(captions(), "&Undo | &Redo");
    EXPECT_EQ(HistoryCaption(*program, ControlId::SavePatch), std::nullopt);
    program.prompter.prompts.clear();
    EXPECT_EQ(Undo(*program).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "This command is not available now" });

    // A command that changes nothing is no step.
    program->selectedRow = 1;
    program.prompter.prompts.clear();
    // No file answer is queued, so the dialog counts as cancelled. Recorded still reports a
    // completed command, which means that the history itself must notice that nothing changed.
    Recorded(ControlId::LoadPicture, [this] { EXPECT_EQ(AskLoadPicture(*program, 0x88).outcome, Outcome::Cancelled); });
    EXPECT_EQ(states(), std::pair(false, false));

    LoadRecorded(1, 1);
    ChangeRecorded('\x44');
    EXPECT_EQ(states(), std::pair(true, false));
    EXPECT_EQ(*HistoryCaption(*program, ControlId::ListUndo), "&Undo: Change PNG");
    ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
    EXPECT_EQ(states(), std::pair(true, true));
    // With a load followed by a PNG change, one undo leaves the load as the next step to undo and
    // the PNG change as the next to redo, and each caption names its own step.
    EXPECT_EQ(captions(), "&Undo: Load picture | &Redo: Change PNG");

    // Both ways of ending the history are tried: a completed save, and then closing the fullflash
    // with a fresh step still on it.
    Save();
    EXPECT_EQ(states(), std::pair(false, false));
    LoadRecorded(1, 1);
    CloseFullflash(*program);
    EXPECT_FALSE(program->history.canUndo());
}

// Installing a patch reads the table again; the steps still restore the
// marks of the same entries, and a patch saved then holds them.
TEST_F(EditHistoryTest, StepsOutliveAChangeOfTheInstalledPatches)
{
    LoadRecorded(1, 1);
    const StoreView loaded = View();
    const std::string installed = PathText(program.work() / "installed.vkp");
    // Address 00300008 is the first byte behind the PNG signature, which SetUp filled with 22, so
    // the old byte matches. The patch touches neither the table nor the data of a picture, and the
    // rows read again are the same ones.
    test::WriteFile(installed, "00300008: 22 23\r\n");
    ASSERT_EQ(InstallPatches(*program, { { installed } }).outcome, Outcome::Completed);
    ASSERT_TRUE(program->installed.has_value());
    EXPECT_EQ(View(), loaded);
    ASSERT_EQ(Undo(*program).outcome, Outcome::Completed);
    EXPECT_FALSE(program->replacements.marked(1));
    ASSERT_EQ(Redo(*program).outcome, Outcome::Completed);
    EXPECT_EQ(View(), loaded);
    EXPECT_NE(Save().find("; ##### Picture 001 #####"), std::string::npos);
}

TEST_F(PatchCommandsTest, NoFreeFlashAbandonsThePatch)
{
    // Table and data fill the fullflash up to its end: nothing is erased.
    std::vector<StoredPicture> pictures = FourPictures();
    // Table and data are placed close together from 0x100000 on, and the image is cut right behind
    // the last picture. Starting the search at 0x100000 leaves it only bytes in use, and a 30 x 30
    // picture that needs to move finds no place.
    const test::FixtureFlash tight = test::BuildFixtureFlash(FlashKind::SGold, pictures, 0x100000, 0x100040);
    const std::int64_t end = tight.dataOffsets.back() + static_cast<std::int64_t>(tight.data.back().size());
    OpenImage(tight.image.substr(0, static_cast<std::size_t>(end)));
    program->flash.freeSpacePosition = 0x100000;
    Replace(1, test::DrawnPicture(30, 30, 1));
    test::WriteFile(PatchPath(), "old patch");
    program.prompter.questionAnswers = { true };
    EXPECT_EQ(Save(Outcome::Stopped), "old patch");
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Can't find free memory in fullflash!" });
    // The patch goes to its file as it is made: a patch that cannot be made
    // leaves no part of one beside the old file.
    for (const auto& entry : std::filesystem::directory_iterator(PatchPath().parent_path()))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
    // The replacement stays loaded and the position stays where it was, so the user can try again
    // or discard the picture without losing anything.
    EXPECT_TRUE(program->replacements.marked(1));
    EXPECT_TRUE(ReplacementExists(1));
    EXPECT_TRUE(EntryStatesOf(*program).savePatch);
    EXPECT_EQ(program->flash.freeSpacePosition, 0x100000);
}

TEST_F(PatchCommandsTest, EightByteEntriesRefuseSizesAboveOneByte)
{
    Open(FlashKind::SGold, FourPictures());
    program.loadEnglish();
    program->settings.cmpGPF = true;
    // A height of 300 is more than the 255 that one byte can hold. Loading such a picture is
    // accepted; the refusal comes only when the entry has to be written.
    Replace(2, test::DrawnPicture(20, 300, 1));
    ASSERT_TRUE(program->replacements.marked(2));
    program.prompter.prompts.clear();
    Save(Outcome::Stopped);
    EXPECT_TRUE(FileMissing(PatchPath()));
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "can't be saved in this form!" + std::string(1, CR) + "Picture 0002" });
    EXPECT_TRUE(program->replacements.marked(2));

    program.prompter.prompts.clear();
    // The rebuild asks for two folders, and its file would appear in the second. The same
    // oversized picture must stop this command too, with the same message and without output.
    program.prompter.folderAnswers = { PathText(program.work()), PathText(program.root.path()) };
    EXPECT_EQ(AskRebuildPIT(*program).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "can't be saved in this form!" + std::string(1, CR) + "Picture 0002" });
    EXPECT_TRUE(FileMissing(program.root.path() / "0x0100000.bin"));
}

// The same 20 x 300 picture that the 8-byte entries refuse. It also has to be read back with its
// full height: cut to one byte, 300 would come out as 44.
TEST_F(PatchCommandsTest, TwelveByteEntriesTakeTallPictures)
{
    Open(FlashKind::E71, FourPictures());
    const PictureBuffer tall = Replace(2, test::DrawnPicture(20, 300, 1));
    ApplyAndReopen(Save());
    EXPECT_EQ((*patched)->rows[2].height, 300);
    EXPECT_TRUE(test::SamePicture(ShownInPatched(2), tall));
}

TEST_F(PatchCommandsTest, MarkWithoutFileGivesATitleOnly)
{
    Open(FlashKind::SGold, FourPictures());
    // A mark set directly, with no picture file behind it. The patch then has the title but no
    // data lines, and because nothing was saved for this picture its mark remains.
    program->replacements.mark(3);
    const test::PatchApplication applied = ApplyAndReopen(Save());
    EXPECT_EQ(applied.titles, std::vector<std::string> { "; ##### Picture 003 #####" });
    EXPECT_TRUE(applied.lines.empty());
    EXPECT_TRUE(program->replacements.marked(3));
    // The size leaves no room for anything unexpected: 600 bytes of header, the line break before
    // the title, 25 characters of title and the line break behind it, 629 in all.
    EXPECT_EQ(test::ReadFile(PatchPath()).size(), 8u * 75 + 2 + 25 + 2);
}

TEST_F(PatchCommandsTest, SaveDialogNameAndOverwrite)
{
    Open(FlashKind::SGold, FourPictures());
    Replace(2, test::DrawnPicture(10, 10, 2));
    program.prompter.prompts.clear();
    // The name ends in a blank and has its extension in capitals. The blank must be dropped and
    // the extension recognised, or the patch would end up under another name.
    program.prompter.fileAnswers = { PathText(program.work() / "update.VKP") + " " };
    EXPECT_EQ(AskSavePatch(*program).outcome, Outcome::Completed);
    ASSERT_EQ(program.prompter.prompts.front().kind, test::Prompt::Kind::SaveFile);
    const FileDialogRequest& request = program.prompter.prompts.front().request;
    EXPECT_EQ(request.defaultName, "GP_");
    EXPECT_EQ(request.defaultExtension, "vkp");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].text, "ViKlay Patch File (*.vkp)");
    EXPECT_EQ(request.filters[0].pattern, "*.vkp");
    EXPECT_EQ(request.title, program->saveDialogTitle());
    // Windows names ignore case: the name already ends in the extension.
    EXPECT_FALSE(FileMissing(program.work() / "update.VKP"));
    EXPECT_TRUE(FileMissing(program.work() / "update.VKP.vkp"));

    Replace(1, test::DrawnPicture(10, 10, 1));
    test::WriteFile(PatchPath(), "keep me");
    // Declining the overwrite question cancels the command: the old file keeps its content and the
    // replacement stays marked for a later save.
    program.prompter.questionAnswers = { false };
    EXPECT_EQ(Save(Outcome::Cancelled), "keep me");
    EXPECT_TRUE(program->replacements.marked(1));
}

TEST_F(PatchCommandsTest, PatchThatCannotBeWrittenKeepsEverything)
{
    Open(FlashKind::SGold, FourPictures());
    Replace(1, test::DrawnPicture(30, 30, 1));
    // The folder is not created, so the file cannot be opened for writing and the command has to
    // stop with the full path in its message.
    const std::filesystem::path path = program.work() / "absent" / "p.vkp";
    program.prompter.fileAnswers.push_back(PathText(path));
    EXPECT_EQ(AskSavePatch(*program).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(),
        std::vector<std::string> { "Can't write" + std::string(1, CR) + PathText(path) });
    EXPECT_TRUE(program->replacements.marked(1));
    EXPECT_TRUE(ReplacementExists(1));
    EXPECT_TRUE(EntryStatesOf(*program).savePatch);
    // The 30 x 30 picture would have gone to free flash, but the position must not advance for a
    // patch that was not written; the next attempt then starts from the same place.
    EXPECT_EQ(program->flash.freeSpacePosition, 0x40000);
}

} // namespace
} // namespace pictavo
