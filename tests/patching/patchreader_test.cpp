// std
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "patching/patchreader.h"
#include "support/patchapplier.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

PatchRecord Record(int line, std::int64_t offset, std::optional<Bytes> oldBytes, Bytes newBytes)
{
    return { line, offset, std::move(oldBytes), std::move(newBytes) };
}

// Used twice, by the parameterised test and by the comparison with the community's parser, so a
// case added to the table below is checked by both.
struct ReadCase {
    // Becomes the GoogleTest name: letters and digits only, and unique in its suite.
    const char* name;
    std::string text;
    std::vector<PatchRecord> records;
    // Each with the line it stands on and whether it enables or disables.
    std::vector<PatchPragma> pragmas;
};

class ReadablePatches : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadablePatches, GiveExactlyTheirBytes)
{
    const ReadCase& c = GetParam();
    const PatchContents contents = ReadPatch(c.text);
    EXPECT_EQ(contents.problems, std::vector<PatchProblem> {});
    EXPECT_EQ(contents.records, c.records);
    EXPECT_EQ(contents.pragmas, c.pragmas);
}

// Defined before the table that copies it, as objects of one source file are initialised from top
// to bottom.
const Bytes kFF2(2, '\xFF');

// Bytes with zeros inside are given with their length, or they would end at the first zero. Line
// numbers count every line, so the 11 and 13 of the first case depend on the length of the header.
// A base replaces the one before: after +100, +20 makes 10 into 0x30, not 0x130. With -A0000000
// the address A0000010 becomes 0x10, and an offset below zero is still read; applying refuses it.
// Old bytes that a line gives itself win over old_equal_ff.
const ReadCase kReadable[] = { ReadCase { "PictavosOwn",
                                   test::SGoldFixturePatchHeader() + "\r\n; ##### Picture 007 #####\r\n"
                                       + "0008FC50: 10200500000123A0 10208500000123A0\r\n\r\n00230100: FFFF 0102\r\n",
                                   { Record(11, 0x8FC50, Bytes("\x10\x20\x05\x00\x00\x01\x23\xA0", 8),
                                         Bytes("\x10\x20\x85\x00\x00\x01\x23\xA0", 8)),
                                       Record(13, 0x230100, kFF2, Bytes("\x01\x02", 2)) },
                                   {} },
    ReadCase { "LineFeedsLowerCaseAndTabs", "0x10:aabb\tccdd\n\t  0A0: 0f 1E  \n00b0: Ab",
        { Record(1, 0x10, Bytes("\xAA\xBB", 2), Bytes("\xCC\xDD", 2)),
            Record(2, 0xA0, Bytes("\x0F", 1), Bytes("\x1E", 1)), Record(3, 0xB0, std::nullopt, Bytes("\xAB", 1)) },
        {} },
    ReadCase { "CommentsWhereverTheyStand",
        "; comment: 10: AA BB\r\n// 20: CC DD\r\n30: 01 02;after\r\n40: 03 04 // after\r\n"
        "50: 05;\xC0\xEB\xFC\xF4\xE0\r\n   ; indented\r\n",
        { Record(3, 0x30, Bytes("\x01", 1), Bytes("\x02", 1)), Record(4, 0x40, Bytes("\x03", 1), Bytes("\x04", 1)),
            Record(5, 0x50, std::nullopt, Bytes("\x05", 1)) },
        {} },
    ReadCase { "BaseOffsetsSetTheBaseTheyName",
        "+100\n10: 01 02\n+20\n10: 03 04\n-A0000000\nA0000010: 05 06\n+0\n10: 07 08\n-0x10\n0: 09 0A\n",
        { Record(2, 0x110, Bytes("\x01", 1), Bytes("\x02", 1)), Record(4, 0x30, Bytes("\x03", 1), Bytes("\x04", 1)),
            Record(6, 0x10, Bytes("\x05", 1), Bytes("\x06", 1)), Record(8, 0x10, Bytes("\x07", 1), Bytes("\x08", 1)),
            Record(10, -0x10, Bytes("\x09", 1), Bytes("\x0A", 1)) },
        {} },
    ReadCase { "OldEqualFFFillsMissingOldBytesWhileEnabled",
        "10: 0102\n#pragma enable old_equal_ff\n20: 0304\n30: 11 22\n  #pragma\tdisable  old_equal_ff // back\n40: "
        "0506\n"
        "#pragma disable undo\n",
        { Record(1, 0x10, std::nullopt, Bytes("\x01\x02", 2)), Record(3, 0x20, kFF2, Bytes("\x03\x04", 2)),
            Record(4, 0x30, Bytes("\x11", 1), Bytes("\x22", 1)), Record(6, 0x40, std::nullopt, Bytes("\x05\x06", 2)) },
        { { 2, "old_equal_ff", true }, { 5, "old_equal_ff", false }, { 7, "undo", false } } },
    ReadCase { "NothingButCommentsAndBlanks", "\r\n; only\r\n\r\n   \r\n", {}, {} } };

INSTANTIATE_TEST_SUITE_P(PatchReader, ReadablePatches, ::testing::ValuesIn(kReadable),
    [](const auto& info) { return std::string(info.param.name); });

// The message leaves out the line number, which the problem carries separately.
struct MalformedCase {
    const char* name;
    std::string line;
    std::string message;
};

class MalformedLines : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedLines, AreReportedByNumberAndGiveNoBytes)
{
    const MalformedCase& c = GetParam();
    const PatchContents contents = ReadPatch("; first\r\n" + c.line + "\r\n00000020: 01 02\r\n");
    EXPECT_EQ(contents.problems, (std::vector<PatchProblem> { { 2, c.message } }));
    EXPECT_EQ(contents.records, (std::vector<PatchRecord> { Record(3, 0x20, Bytes("\x01", 1), Bytes("\x02", 1)) }));
    EXPECT_FALSE(contents.ok());
}

INSTANTIATE_TEST_SUITE_P(PatchReader, MalformedLines,
    ::testing::Values(MalformedCase { "NoColon", "00000010 AA BB",
                          "is not \"OFFSET: OLD NEW\", a comment, a base offset or a pragma" },
        MalformedCase { "OffsetNotHex", "000G0010: AA BB", "\"000G0010\" is not a hex number up to FFFFFFFF" },
        MalformedCase { "BlankBeforeColon", "10 : AA BB", "\"10 \" is not a hex number up to FFFFFFFF" },
        MalformedCase { "OffsetPast32Bits", "100000000: AA BB", "\"100000000\" is not a hex number up to FFFFFFFF" },
        MalformedCase { "NoBytes", "00000010:   ", "gives no bytes after the offset" },
        MalformedCase { "ThreeFields", "00000010: AA BB CC", "gives more than old and new bytes" },
        MalformedCase { "OddDigits", "00000010: AAB BBC", "\"AAB\" has an odd number of hex digits" },
        MalformedCase { "DataNotHex", "00000010: AZ BB", "\"AZ\" is not hex" },
        MalformedCase { "QuotedText", "00000010: \"ab\" \"cd\"", "\"\"ab\"\" is not hex" },
        MalformedCase { "LengthsDiffer", "00000010: AABB CC", "gives 2 old bytes but 1 new bytes" },
        MalformedCase { "BareSign", "+", "\"\" is not a hex number up to FFFFFFFF" },
        MalformedCase { "BaseNotHex", "-A000000Z", "\"A000000Z\" is not a hex number up to FFFFFFFF" },
        MalformedCase { "UnknownPragma", "#pragma enable foo", "names the unknown pragma \"foo\"" },
        MalformedCase { "PragmaWithoutSwitch", "#pragma old_equal_ff",
            "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"" },
        MalformedCase { "NotAPragma", "#define X 1", "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"" },
        MalformedCase { "UpperCasePragma", "#PRAGMA enable old_equal_ff",
            "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"" },
        MalformedCase { "UpperCaseSwitch", "#pragma Enable old_equal_ff",
            "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"" },
        MalformedCase { "UpperCaseName", "#pragma enable OLD_EQUAL_FF", "names the unknown pragma \"OLD_EQUAL_FF\"" },
        MalformedCase { "LoneCarriageReturn", "00000010: AA\rBB", "holds the byte 0D, which is no part of patch text" },
        MalformedCase {
            "NonAsciiOutsideComment", "00000010: AA \xC0", "holds the byte C0, which is no part of patch text" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PatchReader, AMalformedBaseLineLeavesTheBaseAsItWas)
{
    // The base stays at 0x100 after the bad second line, so 10 becomes 0x110; it neither falls
    // back to 0 nor takes the readable digits 10.
    const PatchContents contents = ReadPatch("+100\n+10G\n10: 01 02\n");
    EXPECT_EQ(contents.problems, (std::vector<PatchProblem> { { 2, "\"10G\" is not a hex number up to FFFFFFFF" } }));
    EXPECT_EQ(contents.records, (std::vector<PatchRecord> { Record(3, 0x110, Bytes("\x01", 1), Bytes("\x02", 1)) }));
}

TEST(PatchReader, EveryMalformedLineIsReported)
{
    const PatchContents contents = ReadPatch("10: 0\n\n20 AA\n30: 01 02\n");
    EXPECT_EQ(contents.problems,
        (std::vector<PatchProblem> { { 1, "\"0\" has an odd number of hex digits" },
            { 3, "is not \"OFFSET: OLD NEW\", a comment, a base offset or a pragma" } }));
    EXPECT_EQ(contents.records.size(), 1u);
}

// The community's own parser reads the same records from the same texts.
// It runs only where node and the npm package @sie-js/vkp are at hand:
// PICTAVO_SIE_VKP_DIR names a folder whose node_modules holds the package.
std::string CommunityRecords(const std::filesystem::path& folder, const std::filesystem::path& patch)
{
    // Prints one line a record: line number, decimal address, old bytes in hex or a dash, new
    // bytes in hex. The last line is the word errors with the numbers of the bad lines. OurRecords
    // must produce the same characters. Reading as latin1 turns each byte into one character, so
    // bytes outside ASCII in comments do no harm.
    const char* script
        = "import { vkpParse } from '@sie-js/vkp'; import fs from 'fs';"
          "const r = vkpParse(fs.readFileSync(process.argv[1], 'latin1'));"
          "for (const w of r.writes) console.log([w.loc.line, w.addr,"
          " w.old ? Buffer.from(w.old).toString('hex') : '-', Buffer.from(w.new).toString('hex')].join(' '));"
          "console.log('errors' + r.errors.map(e => ' ' + e.loc.line).join(''));";
    const test::CliRun run
        = test::RunCliProgram("node", { "--input-type=module", "-e", script, PathText(patch) }, {}, PathText(folder));
    // A successful run prints at least the word errors, so an empty string can only mean that it
    // failed.
    return run.exitCode == 0 ? run.out : std::string();
}

std::string LowerHex(const Bytes& bytes)
{
    std::string hex = BytesToHex(bytes, false);
    // Node writes hex in lower case, and the comparison is of plain text.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return hex;
}

std::string OurRecords(const std::string& text)
{
    const PatchContents contents = ReadPatch(text);
    std::ostringstream lines;
    for (const PatchRecord& record : contents.records)
        lines << record.line << ' ' << record.offset << ' ' << (record.oldBytes ? LowerHex(*record.oldBytes) : "-")
              << ' ' << LowerHex(record.newBytes) << '\n';
    lines << "errors";
    for (const PatchProblem& problem : contents.problems)
        lines << ' ' << problem.line;
    // console.log ends its last line with a line feed too.
    lines << '\n';
    return lines.str();
}

TEST(PatchReader, ReadsWhatTheCommunitysParserReads)
{
    const char* folder = std::getenv("PICTAVO_SIE_VKP_DIR");
    // A variable that is set but empty counts as not set; the null test has to come first.
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "PICTAVO_SIE_VKP_DIR is not set";
    test::TempDir dir;
    test::WriteFile(dir / "empty.vkp", "");
    // A trial run on an empty patch tells a missing node or package, which skips the test, from a
    // real difference, which fails it.
    if (CommunityRecords(folder, dir / "empty.vkp").empty())
        GTEST_SKIP() << "node or @sie-js/vkp is not at hand";
    std::vector<std::string> texts;
    for (const ReadCase& c : kReadable)
        texts.push_back(c.text);
    texts.push_back("10: AAB BBC\n20: 01 02\n20: AA BB CC\n#pragma enable foo\n#pragma Enable old_equal_ff\n"
                    "#pragma enable OLD_EQUAL_FF\n10 : 01 02\n30:\n");
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::filesystem::path patch = dir / ("case" + std::to_string(i) + ".vkp");
        test::WriteFile(patch, texts[i]);
        // The text is shown on failure because the file name gives only its index.
        EXPECT_EQ(CommunityRecords(folder, patch), OurRecords(texts[i])) << texts[i];
    }
}

} // namespace
} // namespace pictavo
