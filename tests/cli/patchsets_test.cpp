// Sets of patches through the real check-patch and apply-patch: conflicts
// named by patch and line, a refused patch left out whole, a patch made on top
// of another, a patch listed twice, the order of a revert; and the bounds of
// what a hostile patch can make the check print or hold.

// std
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "fullflash/pit.h"
#include "interchange/pngpixels.h"
#include "patching/patchreader.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;
using test::RunCli;

// Offsets are compared as exact text with what the program prints, so the width counts: offset 0
// has to come out as 00000000, which the diff-flash test searches for.
std::string Hex(std::int64_t value)
{
    return HexText(static_cast<std::uint64_t>(value), 8);
}

// The demo fullflash, whose last 32 bytes are erased; patches are written by
// name with "@" standing for the first of those bytes' offset.
class PatchSetCli : public ::testing::Test {
protected:
    // Has to stay above demo: members are initialised in order of declaration, and path(), called
    // for demo, reads dir.
    test::TempDir dir;
    std::string demo = path("demo.bin");
    // The bytes of the demo as SetUp read them. Tests build their expected results from this copy,
    // not from a second read of a fullflash a command may have touched.
    Bytes image;
    // Offset of the first of the last 32 bytes, the base that at() adds to.
    std::int64_t erased = 0;

    // Runs before each test, with ASSERT so that a demo that was not made, or whose tail is not
    // erased, stops the test before its own checks. The old bytes FF in the patches of writeSet()
    // rest on the last check.
    void SetUp() override
    {
        ASSERT_EQ(RunCli({ "make-demo", demo }).exitCode, 0);
        image = test::ReadFile(demo);
        erased = static_cast<std::int64_t>(image.size()) - 32;
        ASSERT_EQ(image.substr(static_cast<std::size_t>(erased)), Bytes(32, '\xFF'));
    }

    [[nodiscard]] std::string path(const std::string& name) const { return PathText(dir / name); }

    [[nodiscard]] std::string at(std::int64_t plus) const { return Hex(erased + plus); }

    // Writes a patch into the case's folder and returns its path. Each "@" in the pattern is taken
    // as an offset, even inside a comment, and its hex digits run up to the next ":". For "@10: FF
    // 44" the digits "10" are read as 16, and the line starts with the offset erased + 16.
    std::string patch(const std::string& name, const std::string& pattern) const
    {
        std::string text;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != '@') {
                text += pattern[i];
                continue;
            }
            const std::size_t plus = pattern.find(':', i);
            text += at(std::stoll(pattern.substr(i + 1, plus - i - 1), nullptr, 16));
            // One before the colon, so that the loop's ++i lands on it and copies it.
            i = plus - 1;
        }
        test::WriteFile(path(name), text);
        return path(name);
    }

    // "@" + hex offset from the erased bytes, then ":"; the names are the
    // files' as the command line gives them.
    void writeSet()
    {
        patch("A.vkp", "; two bytes into erased flash\r\n@0: FFFF 0102\r\n");
        // Its old byte FF is true on the bare demo, but once A has been applied the byte holds 02.
        patch("B.vkp", "@1: FF 33\r\n");
        // Its old bytes are the new bytes of A, so it applies after A and fails on the bare demo.
        patch("OnA.vkp", "@0: 0102 0304\r\n");
        // Sixteen bytes past A's, so it applies whatever became of A and B.
        patch("C.vkp", "@10: FF 44\r\n");
        // The first line would apply, the second cannot, as the byte holds FF. If the first line
        // were kept, an A listed afterwards would not find its FFFF.
        patch("Bad.vkp", "@0: FFFF 0102\r\n@2: 00 01\r\n");
    }

    // Checks the named patches against the demo in the order given. The order is part of each
    // case, as a patch is compared with the bytes the applied patches before it left.
    CliRun check(const std::vector<std::string>& names, bool json = false)
    {
        std::vector<std::string> arguments { "check-patch", demo };
        for (const std::string& name : names)
            arguments.push_back(path(name));
        if (json)
            arguments.emplace_back("--json");
        return RunCli(arguments);
    }

    // The text with "$" standing for the case's folder + "/".
    [[nodiscard]] std::string in(const std::string& text) const
    {
        std::string result;
        // The folder differs from run to run, so expected texts carry "$" and are filled in just
        // before the comparison.
        for (const char c : text)
            result += c == '$' ? PathText(dir.path()) + "/" : std::string(1, c);
        // Replaces each "@N" by the eight-digit offset. The search can go on from the same place,
        // as the text put in has no "@" of its own.
        for (std::size_t p = result.find('@'); p != std::string::npos; p = result.find('@', p)) {
            // The number ends at the first character that is no capital hex digit, so "@1; $A"
            // gives 1. An expected text must therefore not put a digit or a letter from A to F
            // straight after the number.
            const std::size_t end = result.find_first_not_of("0123456789ABCDEF", p + 1);
            result.replace(p, end - p, at(std::stoll(result.substr(p + 1, end - p - 1), nullptr, 16)));
        }
        return result;
    }
};

// One run of check-patch with everything it prints. Both output streams are compared whole, so an
// extra line fails a case as much as a missing one.
struct SetCase {
    const char* name;
    std::vector<std::string> patches;
    // 0 when every patch of the list applies, 1 as soon as one is refused, even if the others
    // apply.
    int exitCode;
    std::string out; // "$" the folder + "/", "@N" the offset N past the erased bytes
    std::string err;
};

// In the first case A turns FF FF into 01 02, B then looks for FF where 02 stands, and C still
// applies. A message ends in "changed them" where an earlier patch wrote the bytes; where the demo
// itself differs, as for Bad.vkp, it stops after the offset.
const SetCase kSets[] = {
    { "AConflictNamesTheEarlierPatchAndLine", { "A.vkp", "B.vkp", "C.vkp" }, 1,
        "$A.vkp: 1 line applies, 2 bytes change\n$B.vkp: refused (1 problem)\n$C.vkp: 1 line applies, 1 byte changes\n",
        "$B.vkp line 1: old bytes FF do not match the file, which holds 02 at @1; $A.vkp line 2 changed them\n" },
    { "ARefusedPatchIsLeftOutWhole", { "Bad.vkp", "A.vkp" }, 1,
        "$Bad.vkp: refused (1 problem)\n$A.vkp: 1 line applies, 2 bytes change\n",
        "$Bad.vkp line 2: old bytes 00 do not match the file, which holds FF at @2\n" },
    { "APatchMadeOnTopOfAnother", { "A.vkp", "OnA.vkp" }, 0,
        "$A.vkp: 1 line applies, 2 bytes change\n$OnA.vkp: 1 line applies, 2 bytes change\n", "" },
    { "APatchMadeOnTopOfAnotherAlone", { "OnA.vkp" }, 1, "$OnA.vkp: refused (1 problem)\n",
        "$OnA.vkp line 1: old bytes 0102 do not match the file, which holds FFFF at @0\n" },
    { "APatchListedTwice", { "A.vkp", "A.vkp" }, 1,
        "$A.vkp: 1 line applies, 2 bytes change\n$A.vkp: refused (1 problem)\n",
        "$A.vkp line 2: old bytes FFFF do not match the file, which holds 0102 at @0; $A.vkp line 2 changed them\n" },
};

// The cases share one demo and one set of files. The trace names the case, and EXPECT lets the
// later cases run after one has failed.
TEST_F(PatchSetCli, SetsApplyInOrderAndLeaveARefusedPatchOut)
{
    writeSet();
    for (const SetCase& c : kSets) {
        SCOPED_TRACE(c.name);
        const CliRun run = check(c.patches);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, in(c.out));
        EXPECT_EQ(run.err, in(c.err));
    }
}

// Listing one patch twice makes the file names equal, so the place in the list, counted from 1, is
// what tells the two apart. The refused copy still reports its 1 line but 0 bytes, and "by" points
// at patch 1.
TEST_F(PatchSetCli, TheJsonNamesPatchesByTheirPlace)
{
    writeSet();
    const CliRun run = check({ "A.vkp", "A.vkp" }, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
        in("{\"ok\":false,\"patches\":[{\"file\":\"$A.vkp\",\"ok\":true,\"lines\":1,\"bytes\":2},"
           "{\"file\":\"$A.vkp\",\"ok\":false,\"lines\":1,\"bytes\":0}],\"problems\":[{\"patch\":2,\"line\":2,"
           "\"message\":\"old bytes FFFF do not match the file, which holds 0102 at @0\",\"by\":{\"patch\":1,"
           "\"line\":2}}],\"entries\":[],\"pngs\":[]}\n"));
}

// The two bytes go from FFFF to 0102 by A and on to 0304 by OnA. The revert gets the same list and
// has to undo it from the end: 0304 to 0102 by OnA, then 0102 to FFFF by A.
TEST_F(PatchSetCli, ASetIsWrittenInOrderAndRevertedLastFirst)
{
    writeSet();
    const std::string both = path("both.bin");
    const CliRun applied = RunCli({ "apply-patch", demo, path("A.vkp"), path("OnA.vkp"), "-o", both });
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    Bytes expected = image;
    expected.replace(static_cast<std::size_t>(erased), 2, "\x03\x04");
    EXPECT_TRUE(test::ReadFile(both) == expected);

    const std::string back = path("back.bin");
    const CliRun reverted = RunCli({ "apply-patch", both, path("A.vkp"), path("OnA.vkp"), "-o", back, "--revert" });
    ASSERT_EQ(reverted.exitCode, 0) << reverted.err;
    EXPECT_TRUE(test::ReadFile(back) == image);

    // With the list turned round, A is the last one and comes off first: it looks for its new
    // bytes 0102 and finds 0304.
    const CliRun wrongOrder = RunCli({ "apply-patch", both, path("OnA.vkp"), path("A.vkp"), "-o", back, "--revert" });
    EXPECT_EQ(wrongOrder.exitCode, 1);
    // A comes off first and is refused; OnA, taken off without it, is sound.
    EXPECT_EQ(wrongOrder.err, in("$A.vkp line 2: new bytes 0102 do not match the file, which holds 0304 at @0\n"));
    EXPECT_EQ(wrongOrder.out, "");
    // A refused run must not leave a half-written file beside the output.
    EXPECT_FALSE(std::filesystem::exists(path("back.bin.part")));
}

TEST_F(PatchSetCli, EveryLineThatChangesAByteAnotherLineChangedIsNamed)
{
    // Read from the demo so that the first line's old bytes match and the overlaps are the
    // problems left to report.
    const std::string old = BytesToHex(image.substr(0x100, 4), false);
    ASSERT_EQ(old.find("AA"), std::string::npos);
    test::WriteFile(path("overlaps.vkp"), "100: " + old + " AAAAAAAA\n100: AA 77\n102: AA 55\n");
    const CliRun run = check({ "overlaps.vkp" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        in("$overlaps.vkp line 2: changes the byte at 00000100, which line 1 changes too\n"
           "$overlaps.vkp line 3: changes the byte at 00000102, which line 1 changes too\n"));
    EXPECT_EQ(run.out, in("$overlaps.vkp: refused (2 problems)\n"));
}

// A comment and a base offset are both valid lines, but neither changes a byte. The problem
// belongs to the whole patch, so its message has no line number, and apply-patch must refuse too
// instead of writing a plain copy.
TEST_F(PatchSetCli, APatchWithoutALineIsRefused)
{
    test::WriteFile(path("empty.vkp"), "; nothing but a comment\r\n+100\r\n");
    const CliRun run = check({ "empty.vkp" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, in("$empty.vkp: the patch has no line\n"));
    EXPECT_EQ(run.out, in("$empty.vkp: refused (1 problem)\n"));
    const CliRun applied = RunCli({ "apply-patch", demo, path("empty.vkp"), "-o", path("x.bin") });
    EXPECT_EQ(applied.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(path("x.bin")));
}

struct QuoteCase {
    const char* name;
    std::string line;
    std::string message;
};

// 32 of a field of c in quotes, and the count of the rest.
std::string QuotedRun(char c, std::size_t more)
{
    // The quotes close before the ellipsis, so the count of the rest stands outside the quoted
    // text.
    std::string quoted = "\"";
    quoted.append(32, c);
    return quoted + "\"\u2026 (" + std::to_string(more) + " more bytes)";
}

// The limit counts bytes of the field. 100000 letters leave 99968 unshown and 40 digits leave 8.
// Old bytes are counted as bytes and not as digits: 2000 digits are 1000 bytes, of which 32 are
// shown as 64 digits and 968 are left.
TEST_F(PatchSetCli, MessagesQuoteAtMost32BytesOfAField)
{
    const std::string longHex(2 * 1000, 'A');
    const QuoteCase cases[] = {
        { "NotHex", "0: " + std::string(100000, 'G'), QuotedRun('G', 99968) + " is not hex" },
        { "LongOffset", std::string(40, '1') + ": 00 01", QuotedRun('1', 8) + " is not a hex number up to FFFFFFFF" },
        { "LongMismatch", "0: " + longHex + " " + longHex,
            "old bytes " + std::string(64, 'A') + "\u2026 (968 more bytes) do not match the file, which holds "
                + BytesToHex(image.substr(0, 32), false) + "\u2026 (968 more bytes) at 00000000" },
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(path("q.vkp"), c.line + "\n");
        const CliRun run = check({ "q.vkp" });
        EXPECT_EQ(run.exitCode, 1);
        // The message is added after in() has run, so that nothing in it is taken for a "$" or "@"
        // to replace.
        EXPECT_EQ(run.err, in("$q.vkp line 1: ") + c.message + "\n");
    }
}

// Tells whether the build uses AddressSanitizer, whose own memory would make a limit on resident
// size meaningless. GCC defines a macro for it, Clang answers through __has_feature.
bool Sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
    return __has_feature(address_sanitizer);
#else
    return false;
#endif
}

// The largest resident size any child of this test reached, in KiB.
long PeakChildKib()
{
    // RUSAGE_CHILDREN covers the children this process has waited for, and ru_maxrss is the
    // largest of them, not their sum. The value does not go down again, so children run by earlier
    // tests in the same process count too.
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Each two bytes "x\n" are one bad line, so 20000000 bytes give 10000000 problems. The first 100
// are printed and the other 9999900 appear as a count, while the summary on the standard output
// still gives the full number.
TEST_F(PatchSetCli, TenMillionBadLinesShowAHundredAndCountTheRest)
{
    const std::string name = path("bad.vkp");
    {
        std::string text(20000000, '\n');
        for (std::size_t i = 0; i < text.size(); i += 2)
            text[i] = 'x';
        test::WriteFile(name, text);
    }
    const CliRun run = check({ "bad.vkp" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, name + ": refused (10000000 problems)\n");
    std::string expected;
    for (int line = 1; line <= 100; ++line)
        expected += name + " line " + std::to_string(line)
            + ": is not \"OFFSET: OLD NEW\", a comment, a base offset or a pragma\n";
    expected += name + ": 9999900 more problems not shown\n";
    EXPECT_EQ(run.err, expected);
    if (!Sanitized()) {
        // 64 MiB is about 67 million bytes. With the 20 million of the patch held once, fewer than
        // five bytes remain for each bad line, so a check that kept a record of each problem would
        // go over.
        EXPECT_LT(PeakChildKib(), 64 * 1024);
    }
}

// Checked at compile time, as a patch with that many lines would need a file of more than 2 GB.
static_assert(std::is_same_v<decltype(PatchRecord::line), std::int64_t>, "lines past 2^31 keep their numbers");

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

using DiffFlashCli = PatchSetCli;

// Changes the demo in five places, among them its first and last byte, and compares the patch
// text, the printed summary and the bytes after applying it.
TEST_F(DiffFlashCli, ThePatchTurnsOldIntoNewByteForByte)
{
    const std::int64_t last = static_cast<std::int64_t>(image.size()) - 1;
    const Bytes run(40, '\x5A');
    // Builds one expected line: the offset, the old bytes from the demo and the new ones, ended by
    // CR LF. The caller gives count and bytes of the same length.
    const auto hexOf = [&](std::int64_t offset, std::size_t count, const Bytes& bytes) {
        return Hex(offset) + ": " + BytesToHex(image.substr(static_cast<std::size_t>(offset), count), false) + " "
            + BytesToHex(bytes, false) + "\r\n";
    };
    Bytes newer = image;
    // The complement differs from the old byte whatever that was, so the change is certain.
    newer[0] = static_cast<char>(~image[0]);
    // The last byte is erased flash, FF, so 01 is a change.
    newer[static_cast<std::size_t>(last)] = '\x01';
    newer.replace(0x1000, run.size(), run);
    // Two changed bytes with an unchanged one between them are two lines.
    newer[0x2000] = static_cast<char>(~image[0x2000]);
    newer[0x2002] = static_cast<char>(~image[0x2002]);
    // find() gives 0 only when the byte at 0x1000 already holds 5A; the first line of the run
    // would then start at a later offset.
    ASSERT_NE(image.substr(0x1000, 40).find('\x5A'), 0u);
    test::WriteFile(path("new.bin"), newer);

    const CliRun run1 = RunCli({ "diff-flash", demo, path("new.bin"), "-o", path("diff.vkp") });
    ASSERT_EQ(run1.exitCode, 0) << run1.err;
    EXPECT_EQ(run1.err, "");
    const std::string text = test::ReadFile(path("diff.vkp"));
    // Byte 0 is changed, so the first data line starts with 00000000. The header is all before it,
    // and the + 2 keeps the CR LF of its last line.
    const std::string header = text.substr(0, text.find("\r\n00000000:") + 2);
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 8);
    EXPECT_TRUE(header.starts_with("; ####")) << header;
    // The run of 40 bytes is cut into lines of at most 16: 16, 16 and 8. With the four single
    // bytes that makes 7 lines and 1 + 40 + 1 + 1 + 1 = 44 bytes, the numbers of the summary
    // below.
    EXPECT_EQ(text.substr(header.size()),
        hexOf(0, 1, newer.substr(0, 1)) + hexOf(0x1000, 16, run.substr(0, 16)) + hexOf(0x1010, 16, run.substr(0, 16))
            + hexOf(0x1020, 8, run.substr(0, 8)) + hexOf(0x2000, 1, newer.substr(0x2000, 1))
            + hexOf(0x2002, 1, newer.substr(0x2002, 1)) + hexOf(last, 1, "\x01"));
    const CliRun checked = RunCli({ "check-patch", demo, path("diff.vkp") });
    // diff-flash has to print just what check-patch says of the patch it wrote.
    EXPECT_EQ(run1.out, checked.out);
    EXPECT_EQ(checked.exitCode, 0);
    EXPECT_TRUE(run1.out.ends_with(path("diff.vkp") + ": 7 lines apply, 44 bytes change\n")) << run1.out;

    ASSERT_EQ(RunCli({ "apply-patch", demo, path("diff.vkp"), "-o", path("x.bin") }).exitCode, 0);
    EXPECT_TRUE(test::ReadFile(path("x.bin")) == newer);
}

// Equal files are no error: the exit code is 0 and a patch of the 8 header lines is written. The
// notice goes to the error stream, so the standard output stays empty.
TEST_F(DiffFlashCli, IdenticalFilesGiveTheHeaderAlone)
{
    test::WriteFile(path("same.bin"), image);
    const CliRun run = RunCli({ "diff-flash", demo, path("same.bin"), "-o", path("same.vkp") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "no byte differs\n");
    const std::string text = test::ReadFile(path("same.vkp"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);
}

TEST_F(DiffFlashCli, FilesOfTwoSizesAreRefused)
{
    test::WriteFile(path("short.bin"), image.substr(0, image.size() - 1));
    const CliRun run = RunCli({ "diff-flash", demo, path("short.bin"), "-o", path("d.vkp") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
        "pictavo-cli diff-flash: " + demo + " holds " + std::to_string(image.size()) + " bytes and " + path("short.bin")
            + " " + std::to_string(image.size() - 1) + "; a patch cannot change the size of a fullflash\n");
    EXPECT_FALSE(std::filesystem::exists(path("d.vkp")));
    // Here the output is also the first input, so a refusal that came after opening the output
    // would show as a damaged demo.
    const CliRun self = RunCli({ "diff-flash", demo, path("short.bin"), "-o", demo });
    EXPECT_EQ(self.exitCode, 1);
    EXPECT_TRUE(test::ReadFile(demo) == image);
}

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

using MapCli = PatchSetCli;

// The map of the demo fullflash at 256 cells a row, as the installed A.vkp,
// B.vkp (which conflicts with A) and C.vkp leave it.
TEST_F(MapCli, CellsShowTheTableThePatchesAndTheirConflicts)
{
    writeSet();
    // Where the demo keeps its picture table. The check against the output of list further down
    // makes a demo laid out otherwise fail there and not in the colours.
    const std::int64_t table = 0x100000;
    const std::string map = path("map.png");
    const CliRun run = RunCli({ "map", demo, "--installed", path("A.vkp"), "--installed", path("B.vkp"), "--installed",
        path("C.vkp"), "-o", map, "--width", "256" });
    // B's conflict does not fail the command: it is told on the error stream and drawn, and the
    // map is still written.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 256 cells a row and 256 rows are 65536 cells, so a cell stands for that part of the image.
    const std::int64_t block = static_cast<std::int64_t>(image.size()) / (256 * 256);
    std::string legend = "1 cell = ";
    legend += std::to_string(block);
    legend += " bytes, 256 x 256 cells\n#3CAA3C picture data\n#005AC8 picture table\n#EBEBEB erased flash\n"
              "#6E6E6E other data\n#FF9600 $A.vkp\n#963CC8 $B.vkp\n#00B4C8 $C.vkp\n#DC0000 conflict\n";
    EXPECT_EQ(run.out, in(legend));
    EXPECT_EQ(run.err,
        in("$B.vkp line 1: old bytes FF do not match the file, which holds 02 at @1; $A.vkp line 2 changed them\n"));

    const Bytes file = test::ReadFile(map);
    const auto pixels = ReadPngPixels(
        std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()), SizeLimit { 256, 256 });
    ASSERT_TRUE(pixels.has_value());
    ASSERT_EQ(pixels->width, 256);
    ASSERT_EQ(pixels->height, 256);
    // Cells run from left to right and then down: with c = offset / block, the column is c % 256
    // and the row c / 256.
    const auto cell = [&](std::int64_t offset) {
        const std::int64_t c = offset / block;
        return pixels->at(static_cast<int>(c % 256), static_cast<int>(c / 256));
    };
    std::string tableColumn(1, '\t');
    tableColumn += HexText(static_cast<std::uint64_t>(table));
    // The tabs on both sides make the offset match a whole column and not a part of a longer
    // number.
    ASSERT_NE(RunCli({ "list", demo }).out.find(tableColumn + '\t'), std::string::npos);
    // The decimal values are the legend's colours: 0, 90, 200 is #005AC8.
    EXPECT_EQ(cell(table), (Pixel { 0, 90, 200, 255 }));
    // B's line lies in the same cell as A's and C's: the conflict shows.
    EXPECT_EQ(cell(erased), (Pixel { 220, 0, 0, 255 }));
    // Four cells before the patched one, out of reach of the three patches, erased flash keeps its
    // own colour. The check after it makes sure that the demo really holds FF there.
    EXPECT_EQ(cell(erased - 4 * block), (Pixel { 235, 235, 235, 255 }));
    ASSERT_TRUE(image.substr(static_cast<std::size_t>(erased - 4 * block), static_cast<std::size_t>(block))
        == Bytes(static_cast<std::size_t>(block), '\xFF'));

    // Without --width the map is 1024 cells wide, 16 bytes each. --force is given because map.png
    // is there from the first run.
    const CliRun alone = RunCli({ "map", demo, "--installed", path("C.vkp"), "-o", map, "--force" });
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    EXPECT_TRUE(alone.out.starts_with("1 cell = 16 bytes, 1024 x ")) << alone.out;
    const Bytes again = test::ReadFile(map);
    const auto wide = ReadPngPixels(
        std::span(reinterpret_cast<const std::uint8_t*>(again.data()), again.size()), SizeLimit { 1024, 1024 });
    ASSERT_TRUE(wide.has_value());
    // C's byte lies 16 past the first erased one, so at this scale it falls in the cell after A's.
    // Its colour is now #FF9600, which A had before: colours go by place in the list, not by
    // patch.
    const std::int64_t c = (erased + 16) / 16;
    EXPECT_EQ(wide->at(static_cast<int>(c % 1024), static_cast<int>(c / 1024)), (Pixel { 255, 150, 0, 255 }));
}

// Zero, a text that is no number and 16385 give exit code 2, which sets a wrong command line apart
// from the 1 of a refused patch.
TEST_F(MapCli, AWidthOutsideItsRangeIsAUsageError)
{
    for (const char* width : { "0", "x", "16385" })
        EXPECT_EQ(RunCli({ "map", demo, "-o", path("m.png"), "--width", width }).exitCode, 2) << width;
}

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

// Adds what making picture patches needs: the pictures of entries 2 and 5, exported from the demo
// to serve as replacements for other entries, and a folder for patchOf() to hand to RunCli.
class InstalledCli : public PatchSetCli {
protected:
    void SetUp() override
    {
        // Has to come first, as it writes the demo that the export reads.
        PatchSetCli::SetUp();
        const CliRun exported
            = RunCli({ "export", demo, "--format", "gpf2", "--entry", "2", "--entry", "5", "-o", path("pictures") });
        ASSERT_EQ(exported.exitCode, 0) << exported.err;
        std::filesystem::create_directories(dir / "tmp");
    }

    // Runs the patch command on the bare demo. The replacement reads "ENTRY=FILE" with a full
    // path, while out and installed are names in the case's folder, and the order of installed is
    // the order the patch is planned on. The result is returned unchecked, as one test expects a
    // failure.
    CliRun patchOf(const std::string& out, const std::string& replacement, const std::vector<std::string>& installed)
    {
        std::vector<std::string> arguments { "patch", demo, "-o", path(out), "--replace", replacement };
        for (const std::string& name : installed) {
            arguments.emplace_back("--installed");
            arguments.push_back(path(name));
        }
        return RunCli(arguments, path("tmp"));
    }
};

// A and B both replace entry 1. B is planned on the fullflash with A in it, so it applies after A,
// fails alone, and names A in its header comment as a patch to install first.
TEST_F(InstalledCli, APatchPlannedOnInstalledPatchesInstallsAfterThem)
{
    ASSERT_EQ(patchOf("A.vkp", "1=" + path("pictures/0005.gpf2"), {}).exitCode, 0);
    const CliRun made = patchOf("B.vkp", "1=" + path("pictures/0002.gpf2"), { "A.vkp" });
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "");
    const std::string text = test::ReadFile(path("B.vkp"));
    EXPECT_NE(text.find("; ### To install after these patches, in this order:"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n; ###   A.vkp "), std::string::npos) << text;

    const CliRun both = check({ "A.vkp", "B.vkp" });
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.err, "");
    const CliRun alone = check({ "B.vkp" });
    EXPECT_EQ(alone.exitCode, 1);
    EXPECT_TRUE(alone.err.starts_with(path("B.vkp") + " line ")) << alone.err;

    // The same replacement planned on the bare fullflash collides with A.
    ASSERT_EQ(patchOf("Bare.vkp", "1=" + path("pictures/0002.gpf2"), {}).exitCode, 0);
    const CliRun collides = check({ "A.vkp", "Bare.vkp" });
    EXPECT_EQ(collides.exitCode, 1);
    EXPECT_NE(collides.err.find("changed them"), std::string::npos) << collides.err;
}

TEST_F(InstalledCli, AnInstalledPatchWithAProblemStopsTheCommand)
{
    // Writes the small A.vkp and B.vkp, of which B does not apply after A.
    writeSet();
    const CliRun run = patchOf("New.vkp", "1=" + path("pictures/0002.gpf2"), { "A.vkp", "B.vkp" });
    EXPECT_EQ(run.exitCode, 1);
    // The patches are listed by full path first; after the empty line, problems and summaries use
    // the bare file names.
    EXPECT_EQ(run.err,
        in("$A.vkp\n$B.vkp\n\nB.vkp line 1: old bytes FF do not match the file, which holds 02 at @1; A.vkp line 2 "
           "changed them\nA.vkp: 1 line applies, 2 bytes change\nB.vkp: refused (1 problem)\n"));
    EXPECT_FALSE(std::filesystem::exists(path("New.vkp")));
}

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

// A moves entry 6's new picture into free flash; B, made for the bare
// fullflash, keeps entry 3's in place and moves entry 4's to the same free
// flash, where A's lies.
class RebaseCli : public InstalledCli {
protected:
    // Both patches are planned on the bare demo, neither knowing of the other. That makes them
    // collide, which the first rebase test checks before it moves B.
    void SetUp() override
    {
        InstalledCli::SetUp();
        ASSERT_EQ(patchOf("A.vkp", "6=" + path("pictures/0002.gpf2"), {}).exitCode, 0);
        const CliRun made = RunCli({ "patch", demo, "-o", path("B.vkp"), "--replace", "3=" + path("pictures/0005.gpf2"),
                                       "--replace", "4=" + path("pictures/0002.gpf2") },
            path("tmp"));
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

    // The row's seven texts in the fullflash as the patches leave it.
    std::vector<std::string> rowAfter(const std::vector<std::string>& patches, int row)
    {
        std::vector<std::string> arguments { "apply-patch", demo };
        for (const std::string& name : patches)
            arguments.push_back(path(name));
        // Tests call this several times with the same output, hence --force.
        arguments.insert(arguments.end(), { "-o", path("after.bin"), "--force" });
        EXPECT_EQ(RunCli(arguments).exitCode, 0);
        const CliRun listed = RunCli({ "list", path("after.bin") });
        std::vector<std::string> lines;
        std::istringstream stream(listed.out);
        for (std::string line; std::getline(stream, line);)
            lines.push_back(line);
        std::vector<std::string> texts;
        std::istringstream columns(lines.at(static_cast<std::size_t>(row) + 1));
        for (std::string text; std::getline(columns, text, '\t');)
            texts.push_back(text);
        return texts;
    }

    // Returns the entry's picture as exported from the patched fullflash, so that two sets of
    // patches can be compared by what they show and not by where the data lies.
    Bytes exported(const std::vector<std::string>& patches, int row)
    {
        // Called for the after.bin it leaves; the texts it returns are not needed here.
        rowAfter(patches, row);
        // Clears the previous export, so that a failed one cannot be read back as its old file.
        std::filesystem::remove_all(dir / "out");
        EXPECT_EQ(RunCli({ "export", path("after.bin"), "--format", "gpf2", "--entry", std::to_string(row), "-o",
                             path("out") })
                      .exitCode,
            0);
        return test::ReadFile(dir / "out" / (RowNumberText(row) + ".gpf2"));
    }
};

TEST_F(RebaseCli, APatchMovedOntoAnInstalledOneKeepsItsPicturesAndInstallsAfterIt)
{
    ASSERT_EQ(check({ "A.vkp", "B.vkp" }).exitCode, 1);
    const CliRun run
        = RunCli({ "rebase-patch", demo, path("B.vkp"), "-o", path("B2.vkp"), "--installed", path("A.vkp") });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The last column holds the place of the picture's data. Entry 3 is to keep it; entry 4's
    // place is taken by A and has to change, so it is read once under B alone and once after A and
    // B2.
    const std::string stays = rowAfter({ "B.vkp" }, 3)[6];
    const std::string from = rowAfter({ "B.vkp" }, 4)[6];
    const std::string to = rowAfter({ "A.vkp", "B2.vkp" }, 4)[6];
    EXPECT_NE(from, to);
    EXPECT_EQ(run.out, "entry 3: data stays at " + stays + "\nentry 4: data " + from + " -> " + to + "\n");
    EXPECT_EQ(check({ "A.vkp", "B2.vkp" }).exitCode, 0);
    // The moved patch must show the same pictures as B did on the bare demo.
    for (const int row : { 3, 4 })
        EXPECT_TRUE(exported({ "B.vkp" }, row) == exported({ "A.vkp", "B2.vkp" }, row)) << row;
    EXPECT_NE(test::ReadFile(path("B2.vkp")).find("\r\n; ###   A.vkp "), std::string::npos);
}

// The entry both change, a code line both change, and a patch that does not
// apply alone.
TEST_F(RebaseCli, WhatAnInstalledPatchChangedTooCannotBeMoved)
{
    const std::string text = test::ReadFile(path("A.vkp"));
    // Entry 6 has its row 6 * 8 = 48 bytes into the table, at 00100030. A.vkp has a line that
    // starts there, and the message must name it.
    const std::size_t at = text.find(Hex(0x100000 + 6 * 8) + ": ");
    // Counts the line ends before the match and adds 1, as line numbers start at 1.
    const std::string tableLine
        = std::to_string(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    const std::string other = Hex(0x200);
    const std::string byte = BytesToHex(image.substr(0x200, 1), false);
    // Flipping the lowest bit gives a byte that surely differs from the real one.
    const std::string wrong = BytesToHex(Bytes(1, static_cast<char>(image[0x200] ^ 1)), false);
    test::WriteFile(path("code.vkp"), other + ": " + byte + " 00\r\n");
    // Gives the same old byte as code.vkp, so each applies alone, but after code.vkp the byte
    // holds 00.
    test::WriteFile(path("code2.vkp"), other + ": " + byte + " 01\r\n");
    test::WriteFile(path("wrong.vkp"), other + ": " + wrong + " 00\r\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // A.vkp is moved onto itself, so entry 6 is changed on both sides; code2.vkp meets the byte
    // code.vkp changed; wrong.vkp has nothing installed and fails against the demo, with
    // check-patch's own wording.
    const Case cases[] = {
        { { path("A.vkp"), "--installed", path("A.vkp") },
            path("A.vkp") + " line " + tableLine + ": entry 6 is changed by an installed patch too; " + path("A.vkp")
                + " line " + tableLine + " changed them\n" },
        { { path("code2.vkp"), "--installed", path("code.vkp") },
            path("code2.vkp") + " line 1: old bytes " + byte + " do not match, which hold 00 at " + other + "; "
                + path("code.vkp") + " line 1 changed them\n" },
        { { path("wrong.vkp") },
            path("wrong.vkp") + " line 1: old bytes " + wrong + " do not match the file, which holds " + byte + " at "
                + other + "\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        // One output name serves all the cases without --force, as each is refused and must leave
        // no file behind.
        std::vector<std::string> arguments { "rebase-patch", demo, "-o", path("out.vkp") };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(path("out.vkp")));
    }
}

} // namespace
} // namespace pictavo

namespace pictavo {
namespace {

// The community's parser (@sie-js/vkp under node), applying the patches one
// after the other as a patcher does, gives the bytes apply-patch gives. It
// runs only where PICTAVO_SIE_VKP_DIR names a folder whose node_modules holds
// the package.
const char kCommunityApply[]
    = "import { vkpParse } from '@sie-js/vkp'; import fs from 'fs';"
      "const [flash, out, ...patches] = process.argv.slice(1); const bytes = fs.readFileSync(flash);"
      "for (const p of patches) { const r = vkpParse(fs.readFileSync(p, 'latin1'));"
      " if (r.errors.length) process.exit(3);"
      " for (const w of r.writes) { if (w.old && !bytes.subarray(w.addr, w.addr + w.old.length)"
      ".equals(Buffer.from(w.old))) process.exit(4); Buffer.from(w.new).copy(bytes, w.addr); } }"
      "fs.writeFileSync(out, bytes);";

TEST_F(RebaseCli, TheCommunitysParserAppliesSetsRebasedAndDiffPatchesAsWeDo)
{
    const char* folder = std::getenv("PICTAVO_SIE_VKP_DIR");
    // An empty variable counts as not set.
    if (folder == nullptr || *folder == '\0')
        GTEST_SKIP() << "PICTAVO_SIE_VKP_DIR is not set";
    ASSERT_EQ(
        RunCli({ "rebase-patch", demo, path("B.vkp"), "-o", path("B2.vkp"), "--installed", path("A.vkp") }).exitCode,
        0);
    // Takes two of the erased bytes from the 17th on, so it can follow both the A, B2 pair and D,
    // which leave the same fullflash.
    test::WriteFile(path("E.vkp"), in("@10: FFFF 0506\r\n"));
    ASSERT_EQ(RunCli({ "apply-patch", demo, path("A.vkp"), path("B2.vkp"), "-o", path("ab.bin") }).exitCode, 0);
    // D holds in one patch what A and B2 do together, which also puts the output of diff-flash
    // before the other parser.
    ASSERT_EQ(RunCli({ "diff-flash", demo, path("ab.bin"), "-o", path("D.vkp") }).exitCode, 0);
    const std::vector<std::vector<std::string>> sets
        = { { "A.vkp", "B2.vkp" }, { "A.vkp", "B2.vkp", "E.vkp" }, { "D.vkp" }, { "D.vkp", "E.vkp" } };
    for (const std::vector<std::string>& set : sets) {
        // --input-type=module lets the script given by -e use import. Such a script has no file
        // name in process.argv, so slice(1) starts at demo.
        std::vector<std::string> community { "--input-type=module", "-e", kCommunityApply, demo, path("theirs.bin") };
        std::vector<std::string> ours { "apply-patch", demo };
        for (const std::string& name : set) {
            community.push_back(path(name));
            ours.push_back(path(name));
        }
        ours.insert(ours.end(), { "-o", path("ours.bin"), "--force" });
        const CliRun theirs = test::RunCliProgram("node", community, {}, folder);
        // A missing package skips the test. Other failures do not: exit code 3, for errors in
        // parsing, and 4, for old bytes that differ, fail at the ASSERT below.
        if (theirs.exitCode != 0 && theirs.err.find("ERR_MODULE_NOT_FOUND") != std::string::npos)
            GTEST_SKIP() << "@sie-js/vkp is not at hand";
        ASSERT_EQ(theirs.exitCode, 0) << set.front() << theirs.err;
        ASSERT_EQ(RunCli(ours).exitCode, 0) << set.front();
        EXPECT_TRUE(test::ReadFile(path("theirs.bin")) == test::ReadFile(path("ours.bin"))) << set.size();
    }
}

} // namespace
} // namespace pictavo
