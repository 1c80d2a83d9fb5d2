// std
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "support/fullflashbuilder.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashEntry;
using test::FlashKind;
using test::FullflashBuilder;
using test::ReadFile;
using test::TestProgram;
using test::WriteFile;

// Tests how a picture gets shown, from a row of an opened fullflash or from a gpf file, and how
// its text description is built. The fixture makes this recorder the program's observer, so tests
// can count reported picture redraws. A typical test encodes a drawn picture, places the bytes in
// a generated flash or file, selects the row or loads the file, then compares outcome,
// description, pixels, messages and draws. Pictures are compared with the result of an encode and
// decode at the same type code. Picture, description and selection persist in the program between
// calls, which the failure tests rely on.
class ChangeRecorder final : public ProgramObserver {
public:
    std::vector<Change> changes;
    void changed(Change change) override { changes.push_back(change); }
    [[nodiscard]] int pictureDraws() const
    {
        return static_cast<int>(std::count(changes.begin(), changes.end(), Change::Picture));
    }
};

// Neighbouring pixels differ, so swapped axes or shifted rows show up in a comparison, and the
// diagonal exercises the transparency marker. Colour values wrap at 256: x = 17 gives 255, x = 18
// gives 270, stored as 14. Pictures wider than 17 columns therefore still get valid, repeating
// colours.
PictureBuffer Drawing(int width, int height, std::int16_t number = 0)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.number = number;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.at(x, y) = x == y
                ? kTransparencyMarker
                : Pixel { static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 15), 255, 0 };
    return buffer;
}

// The buffer's picture as the decoder gives it back at a type code.
PictureBuffer RoundTripped(const PictureBuffer& source, int typeCode)
{
    const ByteSource data
        = ByteSource::fromBytes(EncodePicture(source, source.width, source.height, typeCode, source.alpha));
    ByteCursor cursor(data);
    const TypeInfo type = TypeInfoFromCode(typeCode);
    PictureBuffer decoded;
    // The type code supplies both compression and depth, so encoder and decoder cannot disagree
    // about the format. A failed decode is reported here but still returns the buffer, and the
    // caller's comparison then runs on whatever was decoded.
    EXPECT_EQ(DecodePicture(decoded, source.number, source.width, source.height, type.compressed, type.depth, cursor),
        DecodeStatus::Decoded);
    return decoded;
}

// Compares size and pixels only; number, alpha and dataSize may differ and need their own checks.
// The first mismatch leaves this helper, not the calling test, so later expectations there still
// run.
void ExpectSamePicture(const PictureBuffer& actual, const PictureBuffer& expected)
{
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(actual.at(x, y), expected.at(x, y)) << x << "," << y;
}

// Loads the English texts and attaches the recorder before any test body runs, so messages and
// descriptions can be compared literally and draws are counted from zero.
class PictureView : public testing::Test {
protected:
    PictureView()
    {
        t.loadEnglish();
        t->observer = &recorder;
    }

    std::string gpf(const std::string& name) const { return PathText(t.work() / name); }

    // Opens a fullflash of the kind with 43 entries; entry 42 holds the data.
    void openFlash(FlashKind kind, const FlashEntry& entry42, const Bytes& data)
    {
        FullflashBuilder builder(kind);
        // The 42 filler rows all point at the same nine bytes at 0x300000. Any of rows 0 to 41 can
        // thus serve as a valid 16 x 16 picture to show before row 42 is tried.
        for (int n = 0; n < 42; ++n)
            builder.entry({ 16, 16, 0x88, 0x00, 0x300000, 0 });
        // The offset is overwritten in a copy, so a caller gives only size and type, and any
        // offset it sets has no effect.
        FlashEntry entry = entry42;
        entry.dataOffset = 0x200000;
        builder.entry(entry)
            .bytesAt(0x200000, data)
            .bytesAt(0x300000, Bytes("\x7F\xFF\xFF\x7F\xFF\xFF\x02\xFF\xFF", 9));
        // The counter gives each opened flash its own file name, so a test may call this
        // repeatedly without overwriting the flash that is still open.
        const auto path = builder.write(t.work() / ("flash" + std::to_string(++flashes) + ".bin"));
        EXPECT_EQ(OpenFullflash(*t, PathText(path)).outcome, Outcome::Completed);
        ASSERT_EQ(t->rows.size(), 43u);
    }

    TestProgram t;
    ChangeRecorder recorder;
    int flashes = 0;
};

class ShowSelectedOnEveryKind : public PictureView, public testing::WithParamInterface<FlashKind> { };

TEST_P(ShowSelectedOnEveryKind, DecodesTheRowAndDescribesIt)
{
    const PictureBuffer source = Drawing(16, 16);
    const Bytes data = EncodePicture(source, 16, 16, 0x88, false);
    openFlash(GetParam(), { 16, 16, 0x88 }, data);
    t->selectedRow = 42;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    // The row number is padded to four digits, and the byte count is the encoded length of the
    // data, not the 512 bytes that 256 pixels take at 16 bits.
    EXPECT_EQ(
        t->pictureDescription(), "0042 :: 16 x 16 :: 16bit :: compressed :: " + std::to_string(data.size()) + " bytes");
    ExpectSamePicture(t->picture, RoundTripped(source, 0x88));
    // The drawn source has number 0, so 42 can only come from the row.
    EXPECT_EQ(t->picture.number, 42);
    EXPECT_FALSE(t->picture.alpha);
    EXPECT_EQ(recorder.pictureDraws(), 1);
    EXPECT_TRUE(t.prompter.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PictureView, ShowSelectedOnEveryKind, testing::Values(FlashKind::SGold, FlashKind::NewSGold, FlashKind::E71));

struct RowKind {
    std::uint8_t type;
    std::string description;
    bool alpha;
};

TEST_F(PictureView, TypeTextDecidesCompressionAndDepth)
{
    // The sizes follow from 256 pixels: one byte each gives 256, two give 512, one bit gives 32.
    // The 24bit type stores four bytes per pixel, hence 1024, and is the one case here that turns
    // alpha on.
    const std::vector<RowKind> kinds = { { 0x05, "0042 :: 16 x 16 :: 8bit :: uncompressed :: 256 bytes", false },
        { 0x0A, "0042 :: 16 x 16 :: 24bit :: uncompressed :: 1024 bytes", true },
        { 0x08, "0042 :: 16 x 16 :: 16bit :: uncompressed :: 512 bytes", false },
        { 0x01, "0042 :: 16 x 16 :: 1bit :: uncompressed :: 32 bytes", false } };
    for (const RowKind& kind : kinds) {
        openFlash(FlashKind::SGold, { 16, 16, kind.type }, EncodePicture(Drawing(16, 16), 16, 16, kind.type, false));
        t->selectedRow = 42;
        EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
        EXPECT_EQ(t->pictureDescription(), kind.description);
        EXPECT_EQ(t->picture.alpha, kind.alpha);
    }
}

TEST_F(PictureView, TheDescriptionSpeaksTheLanguageOfTheCatalogue)
{
    // The bit text carries its own leading space because it is joined directly to the depth,
    // giving "8 бит". The bytes text has none, since the description puts a space between count
    // and unit.
    t->catalogue.set("str_Bit", " бит");
    t->catalogue.set("str_Uncompr", "не сжата");
    t->catalogue.set("str_Bytes", "байт");
    openFlash(FlashKind::SGold, { 16, 16, 0x05 }, EncodePicture(Drawing(16, 16), 16, 16, 0x05, false));
    t->selectedRow = 42;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    EXPECT_EQ(t->pictureDescription(), "0042 :: 16 x 16 :: 8 бит :: не сжата :: 256 байт");
    t->catalogue.set("str_Compr", "сжата");
    const TypeInfo compressed { true, 16 };
    // Without a data size the description ends after the compression text.
    EXPECT_EQ(EntryDescription(t->catalogue, "7", 3, 4, compressed), "7 :: 3 x 4 :: 16 бит :: сжата");
    // Assigning the shown state directly is enough to change the description, so it is derived
    // from that state when asked for. An empty number and empty optionals drop their parts,
    // leaving size and depth.
    t->shown = ShownPicture { std::nullopt, "", 5, 6, std::nullopt, 0, 32 };
    EXPECT_EQ(t->pictureDescription(), "5 x 6 :: 32 бит");
}

// Offsets of seven hex digits are file offsets: 0x8000 to 0xFFFF are no
// negative numbers.
TEST_F(PictureView, DataBelowTheFirst64KiBIsReadAtItsOffset)
{
    const PictureBuffer source = Drawing(16, 16);
    const Bytes data = EncodePicture(source, 16, 16, 0x88, false);
    // The values lie on both sides of 0x8000, where a 16-bit signed reading would turn negative,
    // and go up to just below 64 KiB.
    for (const std::uint32_t offset : { 0x7FF0u, 0x8000u, 0xC000u, 0xFFF0u }) {
        FullflashBuilder builder(FlashKind::SGold);
        builder.entry({ 16, 16, 0x88, 0x00, offset, 0 }).bytesAt(offset, data);
        EXPECT_EQ(OpenFullflash(*t, PathText(builder.write(t.work() / "low.bin"))).outcome, Outcome::Completed);
        ASSERT_EQ(t->rows.size(), 1u);
        t->selectedRow = 0;
        EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown) << offset;
        // The data size must equal the encoded length, so the decoder has to stop exactly at the
        // end of the picture and not run on into the bytes after it.
        EXPECT_EQ(t->picture.dataSize, static_cast<double>(data.size())) << offset;
        ExpectSamePicture(t->picture, RoundTripped(source, 0x88));
    }
}

TEST_F(PictureView, UnsupportedDepthRedrawsThePreviousPicture)
{
    const Bytes data = EncodePicture(Drawing(16, 16), 16, 16, 0x88, false);
    // Type 0x83 has no supported depth, so the data itself is irrelevant; only the row's size and
    // type matter.
    openFlash(FlashKind::SGold, { 12, 9, 0x83 }, data);
    t->selectedRow = 0;
    ASSERT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    const PictureBuffer before = t->picture;
    t->selectedRow = 42;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::UnsupportedDepth);
    ASSERT_EQ(t.prompter.messages().size(), 1u);
    EXPECT_EQ(t.prompter.messages()[0].text, "Not Supported GPF!");
    EXPECT_EQ(t.prompter.messages()[0].title, "0bit");
    // Number, size and type come from row 42, but the byte count is still that of the picture
    // shown before: the nine bytes shared by the filler rows.
    EXPECT_EQ(t->pictureDescription(), "0042 :: 12 x 9 :: 0bit :: compressed :: 9 bytes");
    ExpectSamePicture(t->picture, before);
    // One draw for row 0 and one for redrawing that same picture after the message.
    EXPECT_EQ(recorder.pictureDraws(), 2);
}

TEST_F(PictureView, PictureLargerThanTheBufferEndsSilently)
{
    // A width of 250 exceeds the picture buffer although the height of 10 would fit, so one
    // oversized dimension is enough for refusal.
    openFlash(FlashKind::SGold, { 250, 10, 0x88 }, Bytes(600, '\x7F'));
    t->selectedRow = 0;
    ASSERT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    const std::string description = t->pictureDescription();
    t->selectedRow = 42;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::TooLarge);
    // Unlike an unsupported depth, this outcome leaves the old description in place and reports no
    // further draw.
    EXPECT_EQ(t->pictureDescription(), description);
    EXPECT_EQ(t->picture.width, 16);
    EXPECT_TRUE(t.prompter.messages().empty());
    EXPECT_EQ(recorder.pictureDraws(), 1);
}

TEST_F(PictureView, PictureOffsetPastTheEndReadsZeroBytes)
{
    FullflashBuilder builder(FlashKind::SGold);
    // The offset is far beyond the end of the generated file. The missing four bytes count as
    // zeros, so the show succeeds with black pixels and the full size of 2 x 2 bytes.
    builder.entry({ 2, 2, 0x05, 0x00, 0xFFFFFFF, 0 });
    EXPECT_EQ(OpenFullflash(*t, PathText(builder.write(t.work() / "flash.bin"))).outcome, Outcome::Completed);
    t->selectedRow = 0;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    EXPECT_EQ(t->pictureDescription(), "0000 :: 2 x 2 :: 8bit :: uncompressed :: 4 bytes");
    EXPECT_EQ(t->picture.at(1, 1), (Pixel { 0, 0, 0, 0 }));
}

TEST_F(PictureView, NothingSelectedDoesNothing)
{
    openFlash(FlashKind::SGold, { 16, 16, 0x88 }, Bytes(4, '\x7F'));
    // A row of -1 means no selection, and the flash being open does not change that: no
    // description, no draw.
    t->selectedRow = -1;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Unavailable);
    EXPECT_EQ(t->pictureDescription(), "");
    EXPECT_EQ(recorder.pictureDraws(), 0);
}

TEST_F(PictureView, BoldRowShowsItsReplacementFile)
{
    openFlash(FlashKind::SGold, { 16, 16, 0x88 }, Bytes(4, '\x7F'));
    t->picture = Drawing(20, 10, 3);
    // The writer takes its pixels and number from the program's current picture, so that has to be
    // set first. The file goes into the temporary folder under the padded row number, where the
    // marked row is looked up.
    ASSERT_TRUE(WriteGPFfile(*t, PathText(t.tmp() / "0003.gpf2"), 0x85));
    const Bytes data = EncodePicture(t->picture, 20, 10, 0x85, false);
    // Emptied so that the pixels compared below can only have come from the file.
    t->picture = PictureBuffer {};
    t->replacements.mark(3);
    t->selectedRow = 3;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    // The number now comes from the file's header and is unpadded, "3" where the stored row would
    // give "0003".
    EXPECT_EQ(
        t->pictureDescription(), "3 :: 20 x 10 :: 8bit :: compressed :: " + std::to_string(data.size()) + " bytes");
    // The replacement file is shown, not the row's stored picture.
    ASSERT_TRUE(t->shown.has_value());
    EXPECT_EQ(t->shown->row, std::nullopt);
    ExpectSamePicture(t->picture, RoundTripped(Drawing(20, 10, 3), 0x85));
    // Discarding the mark is enough to bring back the stored picture; the same row is shown again
    // with its row index and padded number.
    t->replacements.discard(3);
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown);
    EXPECT_EQ(t->shown->row, 3);
    EXPECT_EQ(t->shown->number, "0003");
}

TEST_F(PictureView, BoldRowWithoutItsFileEndsSilently)
{
    openFlash(FlashKind::SGold, { 16, 16, 0x88 }, Bytes(4, '\x7F'));
    // Marked without a file behind it. The stored picture is not used as a fallback, and no
    // message appears.
    t->replacements.mark(5);
    t->selectedRow = 5;
    EXPECT_EQ(ShowSelectedPicture(*t), ShowOutcome::Unavailable);
    EXPECT_EQ(t->pictureDescription(), "");
    EXPECT_TRUE(t.prompter.messages().empty());
}

TEST_F(PictureView, WrittenFilesLoadBackWithTheirDescription)
{
    t->picture = Drawing(100, 60, 12);
    // A stale size that must not survive: after loading, the description has to give the length of
    // the data in the file.
    t->picture.dataSize = 5;
    ASSERT_TRUE(WriteGPFfile(*t, gpf("a.gpf2"), 0x88));
    // The upper-case extension still selects the gpf2 format, as the magic check below shows.
    ASSERT_TRUE(WriteGPFfile(*t, gpf("b.GPF2"), 0x0A));
    EXPECT_EQ(ReadFile(t.work() / "a.gpf2").substr(0, 16), kGpf2Magic);
    EXPECT_EQ(ReadFile(t.work() / "b.GPF2").substr(0, 16), kGpf2Magic);
    // The file is padded to a multiple of 16 bytes, yet the description gives the unpadded data
    // length.
    EXPECT_EQ(ReadFile(t.work() / "a.gpf2").size() % 16, 0u);

    const PictureBuffer expected = RoundTripped(t->picture, 0x88);
    t->picture = PictureBuffer {};
    EXPECT_EQ(LoadGPFfile(*t, gpf("a.gpf2")), ShowOutcome::Shown);
    const std::size_t dataSize = EncodePicture(Drawing(100, 60), 100, 60, 0x88, false).size();
    EXPECT_EQ(
        t->pictureDescription(), "12 :: 100 x 60 :: 16bit :: compressed :: " + std::to_string(dataSize) + " bytes");
    ExpectSamePicture(t->picture, expected);
    EXPECT_EQ(LoadGPFfile(*t, gpf("b.GPF2")), ShowOutcome::Shown);
    // 100 x 60 pixels at four bytes each make 24000 bytes.
    EXPECT_EQ(t->pictureDescription(), "12 :: 100 x 60 :: 24bit :: uncompressed :: 24000 bytes");
    EXPECT_TRUE(t->picture.alpha);
    EXPECT_EQ(recorder.pictureDraws(), 2);
}

TEST_F(PictureView, UnknownMagicShowsTwoMessagesAndChangesNothing)
{
    t->picture = Drawing(8, 8, 1);
    // Setting the shown state reports no picture draw by itself, so the final count of 0 covers
    // the load alone.
    t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    // Fifteen characters of the text plus a question mark give 16 bytes, the length of a magic, so
    // the refusal is due to its content and not to a short file.
    WriteFile(t.work() / "x.gpf", Bytes("GraphicPatchFile", 15) + "?" + Bytes(64, '\x01'));
    EXPECT_EQ(LoadGPFfile(*t, gpf("x.gpf")), ShowOutcome::Unavailable);
    EXPECT_EQ(t.prompter.messageTexts(), (std::vector<std::string> { "Unknown file format", "error was occupated" }));
    EXPECT_EQ(t->pictureDescription(), "7 x 9 :: 24bit");
    ExpectSamePicture(t->picture, Drawing(8, 8, 1));
    EXPECT_EQ(recorder.pictureDraws(), 0);
}

TEST_F(PictureView, AGpfThatCannotBeOpenedGetsTheMissingFileOrTheCannotReadMessage)
{
    t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    std::filesystem::create_directory(t.work() / "folder.gpf");
    // The folder exists but cannot be read as a file, while the other name does not exist at all;
    // each gets its own message, followed by a carriage return and the path.
    for (const auto& [name, message] :
        { std::pair { "folder.gpf", "Can't read" }, { "gone.gpf2", "File not found!" } }) {
        t.prompter.prompts.clear();
        EXPECT_EQ(LoadGPFfile(*t, gpf(name)), ShowOutcome::Unavailable);
        EXPECT_EQ(t.prompter.messageTexts(), (std::vector<std::string> { message + std::string("\r") + gpf(name) }));
    }
    EXPECT_EQ(t->pictureDescription(), "7 x 9 :: 24bit");
    EXPECT_EQ(recorder.pictureDraws(), 0);
}

TEST_F(PictureView, Gpf2LargerThanTheBufferIsRefusedBeforeAnyPixel)
{
    // Each pair breaks only one dimension. 0xFFFF is stored as -1 in the signed header field and
    // must be treated as 65535, too large, rather than as a negative or empty size.
    for (const auto& [width, height] : { std::pair { 242, 10 }, std::pair { 10, 322 }, std::pair { 0xFFFF, 1 } }) {
        t->picture = Drawing(8, 8, 1);
        t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
        t.prompter.prompts.clear();
        const GpfHeader header { static_cast<std::int16_t>(width), static_cast<std::int16_t>(height), 0x88, 4, true };
        WriteFile(t.work() / "big.gpf2", GpfHeaderBytes(header) + Bytes(40000, '\x7F'));
        EXPECT_EQ(LoadGPFfile(*t, gpf("big.gpf2")), ShowOutcome::TooLarge);
        EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "The picture is too large!" });
        EXPECT_EQ(t->pictureDescription(), "7 x 9 :: 24bit");
        ExpectSamePicture(t->picture, Drawing(8, 8, 1));
        // The comparison above looks only inside the 8 x 8 area, so column 8 is checked separately
        // for traces of a decode that had begun.
        EXPECT_EQ(t->picture.at(8, 0), Pixel {}) << "no pixel placed beyond the old picture";
    }
    EXPECT_EQ(recorder.pictureDraws(), 0);
}

TEST_F(PictureView, GpfWithoutAColumnOrARowIsRefusedWithItsOwnMessage)
{
    struct EmptyCase {
        std::int16_t width;
        std::int16_t height;
        std::int16_t typeCode;
        const char* name;
    };
    // Zero width, zero height and both, across the two formats; the extension in the name decides
    // which header is written.
    for (const EmptyCase& c : { EmptyCase { 0, 10, 0x88, "wide0.gpf2" }, EmptyCase { 8, 0, 0x01, "high0.gpf" },
             EmptyCase { 0, 0, 0x85, "none.gpf" } }) {
        t->picture = Drawing(8, 8, 1);
        t->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
        t.prompter.prompts.clear();
        const GpfHeader header { c.width, c.height, c.typeCode, 4, std::string(c.name).ends_with(".gpf2") };
        WriteFile(t.work() / c.name, GpfHeaderBytes(header) + Bytes(4000, '\x7F'));
        EXPECT_EQ(LoadGPFfile(*t, gpf(c.name)), ShowOutcome::EmptySize) << c.name;
        EXPECT_EQ(t.prompter.messageTexts(),
            std::vector<std::string> { "The picture has no width or no height!\r" + gpf(c.name) });
        EXPECT_EQ(t->pictureDescription(), "7 x 9 :: 24bit");
        ExpectSamePicture(t->picture, Drawing(8, 8, 1));
    }
    EXPECT_EQ(recorder.pictureDraws(), 0);
}

TEST_F(PictureView, GpfWithUnsupportedDepthShowsHeaderValuesAndDepthZero)
{
    t->picture = Drawing(8, 8, 1);
    // The unsupported file is never decoded, so this earlier size of 77 is what the description
    // shows next to the header's number, width and height.
    t->picture.dataSize = 77;
    const GpfHeader header { 5, 6, 0x0B, 9, false };
    WriteFile(t.work() / "odd.gpf", GpfHeaderBytes(header) + Bytes(16, '\0'));
    EXPECT_EQ(LoadGPFfile(*t, gpf("odd.gpf")), ShowOutcome::UnsupportedDepth);
    EXPECT_EQ(t.prompter.messageTexts(), std::vector<std::string> { "Not Supported GPF!" });
    EXPECT_EQ(t.prompter.messages()[0].title, "0bit");
    EXPECT_EQ(t->pictureDescription(), "9 :: 5 x 6 :: 0bit :: uncompressed :: 77 bytes");
    ExpectSamePicture(t->picture, Drawing(8, 8, 1));
    EXPECT_EQ(recorder.pictureDraws(), 1);
}

} // namespace
} // namespace pictavo
