// std
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/graphicpatchreader.h"
#include "foundations/hextext.h"
#include "picture/gpffile.h"
#include "settings/settings.h"

namespace pictavo {
namespace {

// Checks how pictures are recovered from the text of a patch. Helpers build the text from blocks:
// a title line, for pictures also an index table line, then data lines with an offset, the old
// bytes and the new bytes. The reader hands out one result for each titled block, holding either a
// file or the reason it was refused, and the tests compare these with files built from the same
// data. Many cases put a good block after a bad one to show that reading goes on. This helper
// gathers the results in the order they are handed out.
std::vector<RecoveredFile> Read(const std::string& patch, NumberedNameStyle names = FirstRunSettings().numberedNames())
{
    std::vector<RecoveredFile> files;
    ReadGraphicPatch(patch, names, [&files](RecoveredFile file) { files.push_back(std::move(file)); });
    return files;
}

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// Bytes that count up from first, so a lost, doubled or swapped byte shows in a comparison.
Bytes Counting(std::size_t count, int first = 0)
{
    Bytes bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>(first + static_cast<int>(i)));
    return bytes;
}

// Data lines over these new bytes, 16 to a line, the old bytes all 0x11.
std::vector<std::string> DataLines(std::uint32_t offset, const Bytes& data)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < data.size(); at += 16) {
        const Bytes part = data.substr(at, 16);
        // The last part may be shorter than 16 bytes, and its old column shrinks with it. Since
        // the old bytes differ from the new ones, taking the wrong column would fail the tests.
        lines.push_back(HexText(offset + at, 8) + ": " + BytesToHex(Bytes(part.size(), '\x11'), false) + " "
            + BytesToHex(part, false));
    }
    return lines;
}

const std::string kSGoldTable = "0008FC50: 10200500000123A0 1020050000400BA0"; // 16 x 32, type 0x05
std::string NewSGoldTable(const std::string& typeHex)
{
    // The old half describes another picture, 0x64 x 0x50 = 100 x 80, so the expected size proves
    // that the new half is read. Sizes stand low byte first here: F000 is 0x00F0 = 240 and 4001 is
    // 0x0140 = 320.
    return "01A2B3C0: 6400500008000000000020A1 F0004001" + typeHex + "000000604523A1"; // 240 x 320
}

// The blank line before the data is part of a usual block and must not end it. The number is text,
// so tests can pass ones that are no numbers.
std::vector<std::string> PictureBlock(const std::string& number, const std::string& table, const Bytes& data)
{
    std::vector<std::string> lines = { "", "; ##### Picture " + number + " #####", table, "" };
    const std::vector<std::string> dataLines = DataLines(0x400B00, data);
    lines.insert(lines.end(), dataLines.begin(), dataLines.end());
    return lines;
}

// A PNG block has no table line; its data follows the title directly.
std::vector<std::string> PngBlock(const std::string& name, const Bytes& data)
{
    std::vector<std::string> lines = { "", "; ##### PNG Picture " + name + " #####" };
    const std::vector<std::string> dataLines = DataLines(0x1A2F0, data);
    lines.insert(lines.end(), dataLines.begin(), dataLines.end());
    return lines;
}

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts)
{
    // Two comment lines that resemble titles but are none, so each patch built here also checks
    // that they are passed over.
    std::vector<std::string> lines = { "; #######################################################################",
        "; ### Patch for SIEMENS C75fw52 (SGold)                              ###" };
    for (const auto& part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

Bytes GpfFile(const GpfHeader& header, const Bytes& data)
{
    Bytes file = GpfHeaderBytes(header) + data;
    // The padding is counted over header and data together: 32 + 20 = 52 bytes get 12 more.
    return file + PaddingTo16(static_cast<std::int64_t>(file.size()));
}

TEST(GraphicPatchReader, SGoldPictureBecomesAPaddedGpf)
{
    const Bytes data = Counting(68);
    const auto files = Read(Lines(Joined({ PictureBlock("012", kSGoldTable, data) })));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].title, "; ##### Picture 012 #####");
    EXPECT_FALSE(files[0].refusal);
    EXPECT_EQ(files[0].fileName, "0012.gpf");
    ASSERT_EQ(files[0].bytes.size(), 112u); // 100 bytes of header and data, padded
    EXPECT_EQ(files[0].bytes, GpfFile({ 16, 32, 0x05, 12, false }, data));
    EXPECT_EQ(files[0].bytes.substr(0, 16), kGpfMagic);
}

TEST(GraphicPatchReader, HeaderFormFollowsTheLayoutAndExtensionTheType)
{
    const Bytes data = Counting(20, 0x40);
    // Two things vary on their own. The flag in the header follows the form of the table line,
    // while the extension follows the type: the last case has a short table line with type 0x85
    // and so gives a plain header under a .gpf2 name.
    const struct {
        std::string table;
        GpfHeader header;
        const char* name;
    } cases[] = {
        { NewSGoldTable("85"), { 240, 320, 0x85, 7, true }, "0007.gpf2" },
        { NewSGoldTable("05"), { 240, 320, 0x05, 7, true }, "0007.gpf" },
        { NewSGoldTable("0A"), { 240, 320, 0x0A, 7, true }, "0007.gpf" },
        { "0008FC50: 10200500000123A0 1020850000400BA0", { 16, 32, 0x85, 7, false }, "0007.gpf2" },
    };
    for (const auto& c : cases) {
        const auto files = Read(Lines(Joined({ PictureBlock("007", c.table, data) })));
        ASSERT_EQ(files.size(), 1u) << c.table;
        EXPECT_EQ(files[0].fileName, c.name) << c.table;
        EXPECT_EQ(files[0].bytes, GpfFile(c.header, data)) << c.table;
    }
}

TEST(GraphicPatchReader, NamesFollowTheFileNameSettings)
{
    // The number 12 is C in hex. Filled with zeros it has three digits in hex and four in decimal.
    const struct {
        bool hex;
        bool zero;
        const char* name;
    } cases[] = { { true, true, "00C.gpf" }, { false, false, "12.gpf" }, { false, true, "0012.gpf" },
        { true, false, "C.gpf" } };
    for (const auto& c : cases) {
        const auto files = Read(Lines(Joined({ PictureBlock("012", kSGoldTable, Counting(4)) })), { c.hex, c.zero });
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].fileName, c.name);
    }
}

TEST(GraphicPatchReader, SixteenBytesOfFFEndThePictureBeforeThatLine)
{
    // The third data line is all FF and closes the picture, so the 16 bytes after it must not
    // appear in the file either.
    const Bytes data = Counting(32) + Bytes(16, '\xFF') + Counting(16, 0x80);
    const auto files = Read(Lines(Joined({ PictureBlock("001", kSGoldTable, data) })));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, GpfFile({ 16, 32, 0x05, 1, false }, Counting(32)));
}

TEST(GraphicPatchReader, FFMixedWithDataOrShortOfSixteenBytesIsData)
{
    // Three lines: 15 data bytes and one FF, 4 data bytes and 12 FF, then 8 FF alone. None is a
    // full line of sixteen FF, so all 40 bytes are kept. A PNG block is used because it adds
    // neither header nor padding.
    const Bytes data = Counting(15) + Bytes(1, '\xFF') + Counting(4) + Bytes(12, '\xFF') + Bytes(8, '\xFF');
    const auto files = Read(Lines(Joined({ PngBlock("0001A2F0", data) })));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, data);
}

TEST(GraphicPatchReader, PictureAtTheEndOfThePatchRunsToItsLastLine)
{
    const Bytes data = Counting(40);
    std::string patch = Lines(Joined({ PictureBlock("003", kSGoldTable, data) }));
    patch.resize(patch.size() - 2); // no line end after the last data line
    const auto files = Read(patch);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].bytes, GpfFile({ 16, 32, 0x05, 3, false }, data));
}

TEST(GraphicPatchReader, PngBlockGivesThePngAsItStands)
{
    // 37 is no multiple of 16, so padding added by mistake would show.
    const Bytes png = Counting(37, 0x30);
    const auto files
        = Read(Lines(Joined({ PictureBlock("005", kSGoldTable, Counting(16)), PngBlock("0001A2F0", png) })));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].fileName, "0005.gpf");
    EXPECT_EQ(files[1].title, "; ##### PNG Picture 0001A2F0 #####");
    EXPECT_EQ(files[1].fileName, "0001A2F0.png");
    EXPECT_EQ(files[1].bytes, png);
}

TEST(GraphicPatchReader, RefusesNamesThatAreNotPlainFileNames)
{
    // Covers both kinds of slash, a drive colon, the two dot names, an empty name and a control
    // character.
    for (const std::string name : { "../evil", "a/b", "a\\b", "C:evil", "", "..", ".", "x\ty" }) {
        const auto files = Read(Lines(Joined({ PngBlock(name, Counting(16)), PngBlock("ok", Counting(3)) })));
        ASSERT_EQ(files.size(), 2u) << name;
        EXPECT_EQ(files[0].refusal, "Not a plain file name") << name;
        // The title is kept in a refused result so that a message can name the block.
        EXPECT_EQ(files[0].title, "; ##### PNG Picture " + name + " #####");
        EXPECT_TRUE(files[0].fileName.empty());
        EXPECT_TRUE(files[0].bytes.empty());
        // The data of the refused block is passed over and the next title is still found.
        EXPECT_EQ(files[1].fileName, "ok.png") << name;
        EXPECT_EQ(files[1].bytes, Counting(3)) << name;
    }
}

TEST(GraphicPatchReader, RefusesNumbersOutsideTheSigned16BitRange)
{
    // The whole text must be a plain decimal number: a trailing space, a plus sign and an exponent
    // are refused, as is a value too long for any integer type.
    for (const std::string number : { "abc", "32768", "-32769", "", "12 ", "+5", "1e3", "99999999999999999999" }) {
        const auto files
            = Read(Lines(Joined({ PictureBlock(number, kSGoldTable, Counting(16)), PngBlock("ok", Counting(3)) })));
        ASSERT_EQ(files.size(), 2u) << number;
        EXPECT_EQ(files[0].refusal, "Not a picture number") << number;
        EXPECT_EQ(files[1].fileName, "ok.png") << number;
    }
    // The ends of the range are still accepted. A number longer than four characters is written in
    // full.
    for (const auto& [number, name] :
        { std::pair { "32767", "32767.gpf" }, std::pair { "-32768", "-32768.gpf" }, std::pair { "0", "0000.gpf" } }) {
        const auto files = Read(Lines(Joined({ PictureBlock(number, kSGoldTable, Counting(16)) })));
        ASSERT_EQ(files.size(), 1u) << number;
        EXPECT_EQ(files[0].fileName, name);
    }
}

TEST(GraphicPatchReader, RefusesAPictureWithoutItsTableLine)
{
    // A title at the end of the patch, a table line with a letter that is no hex digit, and a line
    // too short to be one.
    const std::vector<std::string> cases[] = {
        { "; ##### Picture 004 #####" },
        { "; ##### Picture 004 #####", "0008FC50: 10200500000123A0 10200500004ZZBA0" },
        { "; ##### Picture 004 #####", "short" },
    };
    for (const auto& lines : cases) {
        const auto files = Read(Lines(lines));
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].refusal, "No picture index table line");
    }
    // A title straight after a refused one is still read.
    const auto files
        = Read(Lines({ "; ##### Picture 004 #####", "; ##### PNG Picture a #####", DataLines(0, Counting(2))[0] }));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].fileName, "a.png");
    EXPECT_EQ(files[1].bytes, Counting(2));
}

TEST(GraphicPatchReader, ALineThatIsNoDataLineEndsTheBlockAndIsReadAgain)
{
    const std::string odd = "0000001F: AB1 ABC"; // its new bytes are three digits
    // The first ending looks like a data line up to its last character, G. Taking it in part would
    // add bytes to the first picture.
    const std::vector<std::string> endings
        = { "00000010: 11111111111111111111111111111111 0011223344556677889900112233445G", odd,
              "; a comment line that follows the data" };
    for (const std::string& ending : endings) {
        std::vector<std::string> lines = PictureBlock("002", kSGoldTable, Counting(16));
        lines.push_back(ending);
        lines.push_back("; ##### PNG Picture p #####");
        const std::vector<std::string> png = DataLines(0, Counting(5));
        lines.insert(lines.end(), png.begin(), png.end());
        const auto files = Read(Lines(lines));
        ASSERT_EQ(files.size(), 2u) << ending;
        // Exactly the 16 bytes before the ending, so nothing of the odd line has been taken into
        // the file.
        EXPECT_EQ(files[0].bytes, GpfFile({ 16, 32, 0x05, 2, false }, Counting(16))) << ending;
        EXPECT_EQ(files[1].bytes, Counting(5)) << ending;
    }
    // Without the empty line a title right after the data starts its block.
    std::vector<std::string> lines = PictureBlock("002", kSGoldTable, Counting(16));
    const std::vector<std::string> next = PictureBlock("003", kSGoldTable, Counting(3));
    // Skipping the first line leaves out the empty line, so the title follows the last data line
    // at once.
    lines.insert(lines.end(), next.begin() + 1, next.end());
    const auto files = Read(Lines(lines));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[1].bytes, GpfFile({ 16, 32, 0x05, 3, false }, Counting(3)));
}

TEST(GraphicPatchReader, LinesEndWithCrCrLfOrLf)
{
    const auto lines = Joined({ PictureBlock("009", kSGoldTable, Counting(20)), PngBlock("n", Counting(17)) });
    // The CR LF form serves as the model, and the count below makes sure that it holds two files
    // and not an empty result that any other would match.
    const auto expected = Read(Lines(lines));
    ASSERT_EQ(expected.size(), 2u);
    for (const std::string end : { "\r", "\n" }) {
        const auto files = Read(Lines(lines, end));
        ASSERT_EQ(files.size(), 2u);
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i].fileName, expected[i].fileName);
            EXPECT_EQ(files[i].bytes, expected[i].bytes);
        }
    }
}

TEST(GraphicPatchReader, IgnoresEverythingElse)
{
    EXPECT_TRUE(Read("").empty());
    // Valid data lines give no file without a title above them.
    EXPECT_TRUE(Read(Lines(Joined({ DataLines(0x100, Counting(64)) }))).empty());
    // Titles must match to the letter: a plural, a missing space after the semicolon and a small p
    // in "picture" are each enough to make the line an ordinary comment.
    EXPECT_TRUE(
        Read(Lines({ "; ##### Pictures 1 #####", ";##### Picture 1 #####", "; ##### PNG picture a #####" })).empty());
}

} // namespace
} // namespace pictavo
