// check-patch and apply-patch on the demo fullflashes of every platform, with
// patches made by the patch command, by hand in others' syntax, and broken on
// purpose.

// std
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::CliRun;
using test::RunCli;

// Runs the command line program on a freshly made demo fullflash and compares its output, exit
// codes and written files with values worked out here from the bytes. The helpers turn rows of the
// list command into the texts and JSON that check-patch prints, so the expected output follows the
// demo and holds no fixed offsets. PatchChecks repeats its tests for every platform, going from
// SetUp's image through a patch to a patched copy and back. ApplyPatchCli covers what is the same
// on all platforms: protected files, --force and wrong arguments.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    std::string part;
    // getline gives no empty part after a last separator, so output ending in a line end yields no
    // extra row; an empty last column would be dropped likewise.
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// The seven column texts of every row, as list prints them.
std::vector<std::vector<std::string>> ListRows(const std::string& flash)
{
    const CliRun listed = RunCli({ "list", flash });
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Split(listed.out, '\n'))
        rows.push_back(Split(line, '\t'));
    // The first line holds the column headings. Without it the index of a row is its entry number,
    // which the tests rely on.
    rows.erase(rows.begin());
    return rows;
}

std::string EntryText(const std::vector<std::string>& row)
{
    // Columns 2 and 3 are the width and height, 4 begins with the two digits of the type code and
    // 6 is the data offset in hex. The wording has to match check-patch's exactly.
    return row[2] + " x " + row[3] + ", type " + row[4].substr(0, 2) + ", data at " + row[6];
}

std::string EntryJson(const std::vector<std::string>& row)
{
    // The JSON gives the offset as a decimal number where the list has hex text: 00200000 becomes
    // 2097152.
    return "{\"width\":" + row[2] + ",\"height\":" + row[3] + ",\"type\":\"" + row[4].substr(0, 2)
        + "\",\"offset\":" + std::to_string(std::stoll(row[6], nullptr, 16)) + "}";
}

// Counts by position and takes its length from a, so b must be at least as long. A patched copy
// is, since a patch changes bytes in place.
std::size_t DifferingBytes(const Bytes& a, const Bytes& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        count += a[i] != b[i] ? 1 : 0;
    return count;
}

std::string JsonEscaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        // Only quotes are escaped. That is enough for the messages compared here, which hold
        // neither backslashes nor control characters.
        if (c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string Hex(std::int64_t value, int width = 8)
{
    // The default of eight digits is the width in which the program prints offsets, so the text
    // can stand in expected messages as it is.
    return HexText(static_cast<std::uint64_t>(value), width);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class PatchChecks : public ::testing::TestWithParam<std::string> {
protected:
    test::TempDir dir;
    std::string demo;
    Bytes image;
    std::vector<std::vector<std::string>> rows;

    void SetUp() override
    {
        demo = path("demo.bin");
        // madePatch hands this folder to its run of the patch command, so it has to exist
        // beforehand.
        std::filesystem::create_directories(dir / "tmp");
        // ASSERT and not EXPECT: the image, the rows and every test after them are worthless
        // without the demo.
        ASSERT_EQ(RunCli({ "make-demo", demo, "--platform", GetParam() }).exitCode, 0);
        image = test::ReadFile(demo);
        rows = ListRows(demo);
        // madePatch and the first test use entries up to number 5, so rows 0 to 5 must be there.
        ASSERT_GE(rows.size(), 6u);
    }

    std::string path(const std::string& name) const { return PathText(dir / name); }

    // Column 5 is the place of the entry itself in the file, so that of row 0 is the start of the
    // table.
    std::int64_t tableOffset() const { return std::stoll(rows[0][5], nullptr, 16); }
    // The entry size depends on the platform, and offsets into the table are multiples of it:
    // entry 1 starts 12 bytes into the table on e71 and 8 bytes on the others.
    std::size_t entrySize() const { return GetParam() == "e71" ? 12 : 8; }
    Bytes entryBytes(std::size_t number) const
    {
        return image.substr(static_cast<std::size_t>(tableOffset()) + number * entrySize(), entrySize());
    }

    std::string writePatch(const std::string& name, const std::string& text) const
    {
        test::WriteFile(path(name), text);
        return path(name);
    }

    // A patch of the patch command: rows 1 and 3 get the pictures of rows 5 and 2.
    std::string madePatch()
    {
        // The exported files are named after the entry number in four digits, which is why
        // 0005.gpf2 and 0002.gpf2 are read back below.
        const CliRun exported
            = RunCli({ "export", demo, "--format", "gpf2", "--entry", "2", "--entry", "5", "-o", path("pictures") });
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        const std::string patch = path("made.vkp");
        const CliRun made = RunCli({ "patch", demo, "-o", patch, "--replace", "1=" + path("pictures/0005.gpf2"),
                                       "--replace", "3=" + path("pictures/0002.gpf2") },
            path("tmp"));
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return patch;
    }

    void expectRevertRestores(const std::string& patched, const std::string& patch)
    {
        const std::string back = path("back.bin");
        const CliRun reverted = RunCli({ "apply-patch", patched, patch, "-o", back, "--revert" });
        EXPECT_EQ(reverted.exitCode, 0) << reverted.err;
        EXPECT_EQ(reverted.out, "");
        // The whole file is compared, so a byte changed outside the patch's lines would show too.
        // EXPECT_TRUE keeps a failure from printing two complete images.
        EXPECT_TRUE(test::ReadFile(back) == image);
    }
};

TEST_P(PatchChecks, APatchOfThePatchCommandChecksAppliesAndReverts)
{
    const std::string patch = madePatch();
    const std::string patched = path("patched.bin");
    const CliRun applied = RunCli({ "apply-patch", demo, patch, "-o", patched });
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    EXPECT_EQ(applied.out, "");
    const auto after = ListRows(patched);
    // Sizes are compared and not whole rows, because the new picture data may lie at another
    // offset than the data of the entry it was exported from.
    EXPECT_EQ(after[1][2] + "x" + after[1][3], rows[5][2] + "x" + rows[5][3]);
    EXPECT_EQ(after[3][2] + "x" + after[3][3], rows[2][2] + "x" + rows[2][3]);
    for (const char* row : { "1", "3" })
        EXPECT_EQ(RunCli({ "show", patched, row }).exitCode, 0) << row;

    const std::string text = test::ReadFile(patch);
    std::size_t offsetLines = 0;
    // An offset line has eight hex digits and then the colon at index 8, as in "00000000: 41 42".
    // Comment lines are left out by their first character.
    for (const std::string& line : Split(text, '\n'))
        offsetLines += line.size() > 10 && line[8] == ':' && line[0] != ';' ? 1 : 0;
    // Taken from the two files and not from the patch text, so the count that check-patch prints
    // is checked against what apply-patch really did.
    const std::size_t changedBytes = DifferingBytes(image, test::ReadFile(patched));
    const std::string counts = patch + ": " + std::to_string(offsetLines) + " lines apply, "
        + std::to_string(changedBytes) + " bytes change\n";
    const CliRun checked = RunCli({ "check-patch", demo, patch });
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_EQ(checked.out,
        "entry 1: " + EntryText(rows[1]) + " -> " + EntryText(after[1]) + "; decodes\nentry 3: " + EntryText(rows[3])
            + " -> " + EntryText(after[3]) + "; decodes\n" + counts);

    const CliRun json = RunCli({ "check-patch", demo, patch, "--json" });
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out,
        "{\"ok\":true,\"patches\":[{\"file\":\"" + patch + "\",\"ok\":true,\"lines\":" + std::to_string(offsetLines)
            + ",\"bytes\":" + std::to_string(changedBytes) + "}],\"problems\":[],\"entries\":[{\"number\":1,\"old\":"
            + EntryJson(rows[1]) + ",\"new\":" + EntryJson(after[1]) + ",\"decodes\":true},{\"number\":3,\"old\":"
            + EntryJson(rows[3]) + ",\"new\":" + EntryJson(after[3]) + ",\"decodes\":true}],\"pngs\":[]}\n");

    expectRevertRestores(patched, patch);
    // On the patched file the old bytes are gone, so each offset line is refused and the number of
    // problems equals the number of lines.
    const CliRun twice = RunCli({ "check-patch", patched, patch });
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_EQ(twice.out, patch + ": refused (" + std::to_string(offsetLines) + " problems)\n");
    EXPECT_TRUE(twice.err.starts_with(patch + " line ")) << twice.err;
    EXPECT_NE(twice.err.find("do not match the file"), std::string::npos) << twice.err;
}

// Others' syntax: LF line ends, lower-case hex, a base offset, comments of
// both kinds and a line without old bytes on erased flash.
TEST_P(PatchChecks, AHandWrittenPatchInOthersSyntax)
{
    const std::int64_t erased = static_cast<std::int64_t>(image.size()) - 16;
    ASSERT_EQ(image.substr(static_cast<std::size_t>(erased)), Bytes(16, '\xFF'));
    // The line with + sets a base that is added to the offsets after it, so "0:" means the start
    // of the table; "+0" takes the base back.
    const std::string patch = writePatch("hand.vkp",
        "; entry 0 shows the picture of entry 1\n#pragma enable old_equal_ff\n" + Lower(Hex(erased))
            + ": 0102030405 // into erased flash\n#pragma disable old_equal_ff\n+" + Lower(Hex(tableOffset()))
            + "\n0: " + Lower(BytesToHex(entryBytes(0), false)) + " " + Lower(BytesToHex(entryBytes(1), false))
            + " ; the whole entry\n+0\n");
    const std::string patched = path("patched.bin");
    ASSERT_EQ(RunCli({ "apply-patch", demo, patch, "-o", patched }).exitCode, 0);
    const Bytes after = test::ReadFile(patched);
    // Six bytes are read although five were written; the FF at the end shows that the write
    // stopped in time.
    EXPECT_EQ(after.substr(static_cast<std::size_t>(erased), 6), Bytes("\x01\x02\x03\x04\x05\xFF", 6));
    // Entry 0 is now a copy of entry 1's bytes, so both point at the same picture data.
    EXPECT_EQ(after.substr(static_cast<std::size_t>(tableOffset()), entrySize()), entryBytes(1));

    const CliRun checked = RunCli({ "check-patch", demo, patch });
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_EQ(checked.out,
        "entry 0: " + EntryText(rows[0]) + " -> " + EntryText(rows[1]) + "; decodes\n" + patch + ": 2 lines apply, "
            + std::to_string(DifferingBytes(image, after)) + " bytes change\n");
    // The reverted bytes must be FF again where the patch named no old ones.
    expectRevertRestores(patched, patch);
}

struct BrokenCase {
    const char* name;
    // The failing line counted from 1, comment lines included.
    int line;
    int lines; // offset lines read
    // The patch text and the message of its failing line, for a fullflash
    // whose table starts at table, whose first byte there is first and whose
    // size is size.
    std::string (*text)(std::int64_t table, std::uint8_t first, std::int64_t size);
    // The text after "line N: ", without the patch name, so the same string serves the plain
    // output and, once escaped, the JSON.
    std::string (*message)(std::int64_t table, std::uint8_t first, std::int64_t size);
};

std::string Byte(int value)
{
    // The mask keeps the value to two digits.
    return HexText(static_cast<std::uint64_t>(value & 0xFF), 2);
}

const BrokenCase kBroken[] = {
    { "WrongOldByte", 1, 1,
        [](std::int64_t table, std::uint8_t first, std::int64_t) {
            // Flipping one bit gives an old byte that cannot match whatever the table starts with:
            // for 20 the patch claims 21.
            return Hex(table) + ": " + Byte(first ^ 1) + " 00\r\n";
        },
        [](std::int64_t table, std::uint8_t first, std::int64_t) {
            return "old bytes " + Byte(first ^ 1) + " do not match the file, which holds " + Byte(first) + " at "
                + Hex(table);
        } },
    { "OffsetPastTheEnd", 2, 1,
        [](std::int64_t, std::uint8_t, std::int64_t size) {
            return "; the last byte and one more\r\n" + Hex(size - 1) + ": FFFF 0000\r\n";
        },
        [](std::int64_t, std::uint8_t, std::int64_t size) {
            return "writes " + Hex(size - 1) + " to " + Hex(size) + ", outside the file of " + Hex(size) + " bytes";
        } },
    { "Overlap", 2, 2,
        [](std::int64_t table, std::uint8_t first, std::int64_t) {
            // The second line's old byte is what the first line writes, so it would fit if the
            // lines ran one after the other. It is refused all the same, since a byte may be
            // changed only once in a patch.
            return Hex(table) + ": " + Byte(first) + " " + Byte(first ^ 0x10) + "\r\n" + Hex(table) + ": "
                + Byte(first ^ 0x10) + " " + Byte(first ^ 0x20) + "\r\n";
        },
        [](std::int64_t table, std::uint8_t, std::int64_t) {
            return "changes the byte at " + Hex(table) + ", which line 1 changes too";
        } },
    { "Malformed", 2, 1,
        [](std::int64_t table, std::uint8_t first, std::int64_t) {
            // The first line is in order and counts as read; the bad offset stands in the second
            // and is not counted.
            return Hex(table) + ": " + Byte(first) + " 00\r\n0x: 00 01\r\n";
        },
        [](std::int64_t, std::uint8_t, std::int64_t) {
            return std::string("\"0x\" is not a hex number up to FFFFFFFF");
        } },
};

TEST_P(PatchChecks, PatchesBrokenOnPurposeFailByLineAndWriteNothing)
{
    const auto size = static_cast<std::int64_t>(image.size());
    const auto first = static_cast<std::uint8_t>(image[static_cast<std::size_t>(tableOffset())]);
    for (const BrokenCase& c : kBroken) {
        SCOPED_TRACE(c.name);
        // Every case gets a file name of its own, so no patch or output of an earlier case can
        // stand in for this one.
        const std::string patch = writePatch(std::string(c.name) + ".vkp", c.text(tableOffset(), first, size));
        const std::string message = c.message(tableOffset(), first, size);
        const CliRun checked = RunCli({ "check-patch", demo, patch });
        EXPECT_EQ(checked.exitCode, 1);
        EXPECT_EQ(checked.out, patch + ": refused (1 problem)\n");
        EXPECT_EQ(checked.err, patch + " line " + std::to_string(c.line) + ": " + message + "\n");
        const CliRun json = RunCli({ "check-patch", demo, patch, "--json" });
        EXPECT_EQ(json.exitCode, 1);
        // The patch number counts from 1, as the line does. A refused patch reports 0 bytes and no
        // entries, even where one of its lines would apply.
        EXPECT_EQ(json.out,
            "{\"ok\":false,\"patches\":[{\"file\":\"" + patch + "\",\"ok\":false,\"lines\":" + std::to_string(c.lines)
                + ",\"bytes\":0}],\"problems\":[{\"patch\":1,\"line\":" + std::to_string(c.line) + ",\"message\":\""
                + JsonEscaped(message) + "\",\"by\":null}],\"entries\":[],\"pngs\":[]}\n");
        const std::string out = path(std::string(c.name) + ".bin");
        const CliRun applied = RunCli({ "apply-patch", demo, patch, "-o", out });
        EXPECT_EQ(applied.exitCode, 1);
        // Both commands must refuse with the same words, so that a check foretells what applying
        // would say.
        EXPECT_EQ(applied.err, checked.err);
        // The refusal has to come before the output is created; not even an empty file may stay.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, PatchChecks, ::testing::Values("sgold", "newsgold", "e71"));

class ApplyPatchCli : public ::testing::Test {
protected:
    test::TempDir dir;
    // These paths are built from dir, which therefore has to be declared before them.
    std::string demo = PathText(dir / "demo.bin");
    std::string patch = PathText(dir / "p.vkp");
    std::string text;

    // A patch whose one line writes the first byte with its own value.
    void SetUp() override
    {
        ASSERT_EQ(RunCli({ "make-demo", demo }).exitCode, 0);
        const std::string first = BytesToHex(test::ReadFile(demo).substr(0, 1), false);
        // Old and new byte are equal, so the patch fits the demo and the patched copy must be
        // identical to it. The tests can then look at file handling alone.
        text = "; changes nothing\r\n00000000: " + first + " " + first + "\r\n";
        test::WriteFile(patch, text);
    }
};

TEST_F(ApplyPatchCli, NeverWritesOverAnInput)
{
    const std::filesystem::path link = dir / "link.bin";
    // The link has another name but leads to the input, so comparing path texts would not be
    // enough to notice it.
    std::filesystem::create_symlink(dir / "demo.bin", link);
    const Bytes before = test::ReadFile(demo);
    for (const std::string& out : { demo, patch, PathText(link) }) {
        const CliRun run = RunCli({ "apply-patch", demo, patch, "-o", out });
        EXPECT_EQ(run.exitCode, 1) << out;
        EXPECT_NE(run.err.find("the patched copy needs a file of its own"), std::string::npos) << run.err;
    }
    // Contents are compared after all three tries, and the link must still be a link and not a
    // file put in its place.
    EXPECT_TRUE(test::ReadFile(demo) == before);
    EXPECT_EQ(test::ReadFile(patch), text);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(ApplyPatchCli, KeepsAnExistingFileWithoutForce)
{
    const std::string out = PathText(dir / "new.bin");
    test::WriteFile(out, "mine");
    const CliRun kept = RunCli({ "apply-patch", demo, patch, "-o", out });
    EXPECT_EQ(kept.exitCode, 1);
    // The message names the way out, and the check of the contents below shows that refusing left
    // the file as it was.
    EXPECT_EQ(kept.err, out + " exists; --force writes over it\n");
    EXPECT_EQ(test::ReadFile(out), "mine");
    EXPECT_EQ(RunCli({ "apply-patch", demo, patch, "-o", out, "--force" }).exitCode, 0);
    EXPECT_TRUE(test::ReadFile(out) == test::ReadFile(demo));
}

TEST_F(ApplyPatchCli, MissingFilesAndWrongArguments)
{
    const CliRun missing = RunCli({ "check-patch", demo, PathText(dir / "none.vkp") });
    // A missing file is a failed run and gives 1; the calls below lack an argument or have one too
    // many and give 2.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "File not found!\n" + PathText(dir / "none.vkp") + "\n");
    EXPECT_EQ(RunCli({ "check-patch", demo }).exitCode, 2);
    EXPECT_EQ(RunCli({ "apply-patch", demo, patch }).exitCode, 2);
    EXPECT_EQ(RunCli({ "apply-patch", demo, patch, "-o", "x.bin", "--json" }).exitCode, 2);
}

TEST(PatchCheckHelp, BothCommandsAreListedOnceAfterMakeDemo)
{
    const CliRun help = RunCli({ "--help" });
    const std::string listed
        = "  make-demo OUT [--platform sgold|newsgold|e71]\n  check-patch FLASH PATCH... [--json]\n"
          "  apply-patch FLASH PATCH... -o NEW [--revert]\n"
          "  rebase-patch FLASH PATCH -o OUT [--installed P]...\n  diff-flash OLD NEW -o PATCH\n"
          "  map FLASH [--installed P]... -o MAP.png [--width W]\n  associate [--check]\n";
    EXPECT_NE(help.out.find(listed), std::string::npos) << help.out;
    // The first and the last place of the name are the same, so it occurs just once in the whole
    // help text.
    EXPECT_EQ(help.out.find("check-patch"), help.out.rfind("check-patch")) << help.out;
}

} // namespace
} // namespace pictavo
