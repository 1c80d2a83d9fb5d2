// std
#include <sstream>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "patching/patchtext.h"

namespace pictavo {
namespace {

// Checks the text of a patch: its comment header, its offset lines, and the reading of such lines
// back into byte ranges. The expected strings are spelled out to the character, so spacing, letter
// case and line ends are all part of what is tested. The header tests cut their text with this
// helper, which takes text whose lines all end in CRLF and returns them without it.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

FullflashIdentity Identity()
{
    FullflashIdentity identity;
    identity.manufacturer = "SIEMENS";
    identity.model = "C75";
    identity.firmware = "52";
    identity.platform = "SGold";
    return identity;
}

TEST(PatchHeader, EightLinesOfSeventyThreeCharacters)
{
    const std::string header = PatchHeader("Pictavo v1.3", Identity());
    const auto lines = Lines(header);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "; " + std::string(71, '#'));
    EXPECT_EQ(lines[7], lines[0]);
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 73u) << line;
    // The text is 39 characters long, 31 spaces bring it to 70, and the closing ### makes 73, as
    // wide as the ruled line.
    EXPECT_EQ(lines[1], "; ### This file is made by Pictavo v1.3" + std::string(31, ' ') + "###");
    EXPECT_EQ(lines[3], "; ###" + std::string(65, ' ') + "###");
    EXPECT_EQ(lines[6], "; ### Patch for SIEMENS C75fw52 (SGold)" + std::string(31, ' ') + "###");
    EXPECT_EQ(header.substr(header.size() - 2), "\r\n");
}

TEST(PatchHeader, APatchForInstalledPatchesNamesThemInOrderBeforeTheClosingRule)
{
    const std::vector<std::string> installed = { "fonts.vkp", "icons.vkp" };
    const auto lines = Lines(PatchHeader("Pictavo v1.3", Identity(), installed));
    // The usual eight lines, plus an empty one, the heading and one line for each of the two
    // names.
    ASSERT_EQ(lines.size(), 12u);
    const auto padded = [](const std::string& text) { return text + std::string(70 - text.size(), ' ') + "###"; };
    EXPECT_EQ(lines[7], padded("; ###"));
    EXPECT_EQ(lines[8], padded("; ### To install after these patches, in this order:"));
    EXPECT_EQ(lines[9], padded("; ###   fonts.vkp"));
    EXPECT_EQ(lines[10], padded("; ###   icons.vkp"));
    EXPECT_EQ(lines[11], "; " + std::string(71, '#'));
}

TEST(PatchHeader, FullflashTextsCannotBreakTheCommentLine)
{
    FullflashIdentity identity = Identity();
    // The length is 10 because CR, LF and 0xE9 count as one byte each; each of them comes out as
    // one question mark.
    identity.manufacturer = Bytes("SIE\r\nMENS\xE9", 10);
    const auto lines = Lines(PatchHeader("Pictavo v1.3", identity));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6].substr(0, 33), "; ### Patch for SIE??MENS? C75fw5");
}

TEST(PatchLine, OffsetOldAndNewBytes)
{
    // Only the third byte differs, 05 to 85, yet all eight are written on both sides.
    EXPECT_EQ(
        PatchLine(0x8FC50, Bytes("\x10\x20\x05\x00\x00\x01\x23\xA0", 8), Bytes("\x10\x20\x85\x00\x00\x01\x23\xA0", 8)),
        "0008FC50: 10200500000123A0 10208500000123A0\r\n");
}

TEST(DataLines, SixteenBytesALineAndAShorterLast)
{
    // Twenty bytes from 0x10 make a line of 16 and one of 4, the second at 0x20.
    const ByteSource flash = ByteSource::fromBytes(Bytes(0x40, '\x11'));
    const std::string lines = DataLines(flash, 0x10, Bytes(20, '\x22'));
    const auto split = Lines(lines);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0], "00000010: " + std::string(32, '1') + " " + std::string(32, '2'));
    EXPECT_EQ(split[0].size(), 75u);
    EXPECT_EQ(split[1], "00000020: 11111111 22222222");
}

TEST(DataLines, BytesBeyondTheFullflashReadAsZero)
{
    // The fullflash ends at 0x12, so two of the four old bytes are real and two are filled in as
    // 00.
    const ByteSource flash = ByteSource::fromBytes(Bytes(0x12, '\x11'));
    EXPECT_EQ(DataLines(flash, 0x10, Bytes(4, '\x22')), "00000010: 11110000 22222222\r\n");
}

TEST(PatchLineRanges, OffsetLinesOnly)
{
    // Rejected are the title, despite its number, the offset with an X, and the line whose old and
    // new bytes differ in count. Accepted are a second space after the colon, lower-case digits
    // and a last line without a line end.
    const std::string text
        = "\r\n; ##### PNG Picture 00000100 #####\r\n00000100: 0102 FFFF\r\n"
          "00000102: 0102030405060708090A0B0C0D0E0F10 0102030405060708090A0B0C0D0E0F10\r\n"
          "0000010X: 01 02\r\n00000200: 01 0203\r\n00000300:  01 02\r\n00000400: 0a 02\r\n00000500: 01 02";
    // Ranges exclude their end, and the two that touch at 0x102 stay separate.
    const std::vector<ByteRange> expected
        = { { 0x100, 0x102 }, { 0x102, 0x112 }, { 0x300, 0x301 }, { 0x400, 0x401 }, { 0x500, 0x501 } };
    EXPECT_EQ(PatchLineRanges(text), expected);
}

} // namespace
} // namespace pictavo
