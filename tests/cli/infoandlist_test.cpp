// info and list as a script sees them.

// std
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PICTAVO_ADDRESS_SANITIZER
#endif
#endif

#include "support/fullflashbuilder.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;
using test::RunCli;

// Runs info and list through RunCli and compares exit code, stdout and stderr, mostly as whole
// texts, so spacing, field order and the last newline count too. The usual path is that
// FullflashBuilder writes an image into dir, its path goes to the command, and the printed text is
// checked against the values put into the builder. Success exits 0, a fullflash that can't be
// opened exits 1 with the message on stderr, and wrong arguments exit 2. GoogleTest makes a new
// fixture object for each test, so no test sees another's files in dir.
class InfoCommandsTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(InfoCommandsTest, InfoPrintsTheInformationTextOneLinePerLine)
{
    const auto flash = FullflashBuilder(FlashKind::E71).write(dir / "e71.bin");
    const test::CliRun run = RunCli({ "info", flash.string() });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // An E71 reports New-SGold as its platform, so here only the model line tells it from an S75.
    // The empty line between language pack and platform belongs to the format.
    EXPECT_EQ(run.out, "Model: E71\nFirmware: 52\nLanguage pack: ru1\n\nPlatform: New-SGold\nManufacturer: SIEMENS\n");
    EXPECT_EQ(run.err, "");
}

// A CR would split a line and an ESC would reach the terminal.
TEST_F(InfoCommandsTest, InfoShowsControlBytesAsEscapes)
{
    FullflashBuilder builder(FlashKind::SGold);
    // The language pack needs the explicit length 3: built from a plain literal, the string would
    // end at the NUL after "r".
    builder.manufacturer("Sie\x1B[2J\rX\x7F").languagePack(std::string("r\0\r", 3));
    const test::CliRun run = RunCli({ "info", builder.write(dir / "f.bin").string() });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Each control byte comes out as a backslash, x and two upper-case hex digits, 0x7F included,
    // while the printable "[2J" after the ESC stays as it is. The real newlines left are those of
    // the format.
    EXPECT_EQ(run.out,
        "Model: C75\nFirmware: 52\nLanguage pack: r\\x00\\x0D\n\nPlatform: SGold\nManufacturer: "
        "Sie\\x1B[2J\\x0DX\\x7F\n");
}

// A misspelt language name would otherwise give messages with empty texts.
TEST_F(InfoCommandsTest, ALanguageWithoutItsFileIsAUsageError)
{
    const auto flash = FullflashBuilder(FlashKind::SGold).write(dir / "c75.bin");
    // The option stands after the file here and before it in the Klingon run, so both orders must
    // parse.
    const test::CliRun english = RunCli({ "info", flash.string(), "--language", "English" });
    EXPECT_EQ(english.exitCode, 0) << english.err;
    // Eleven characters are "Model: C75" and its newline; the rest of the text is not compared.
    EXPECT_EQ(english.out.substr(0, 11), "Model: C75\n");
    const test::CliRun missing = RunCli({ "info", "--language", "Klingon", flash.string() });
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    // Only the first line of stderr is compared, so more text may follow it.
    EXPECT_EQ(missing.err.substr(0, missing.err.find('\n')), "pictavo-cli info: no language file Klingon.lng");
}

TEST_F(InfoCommandsTest, InfoJsonForEveryKind)
{
    struct Case {
        FlashKind kind;
        std::string json;
    };
    // SGold gives PITadr with six hex digits and the other two kinds with seven. Entries take 12
    // bytes on E71 and 8 on the others, although E71 and S75 share the platform name. picnum is
    // the number of the last entry, so two entries give 1.
    const Case cases[] = {
        { FlashKind::SGold,
            "{\"model\":\"C75\",\"firmware\":\"52\",\"languagePack\":\"ru1\",\"manufacturer\":\"SIEMENS\","
            "\"platform\":\"SGold\",\"newSGold\":false,\"PITadr\":\"100000\",\"entrySize\":8,"
            "\"picnum\":1,\"entries\":2}\n" },
        { FlashKind::NewSGold,
            "{\"model\":\"S75\",\"firmware\":\"52\",\"languagePack\":\"ru1\",\"manufacturer\":\"SIEMENS\","
            "\"platform\":\"New-SGold\",\"newSGold\":true,\"PITadr\":\"0100000\",\"entrySize\":8,"
            "\"picnum\":1,\"entries\":2}\n" },
        { FlashKind::E71,
            "{\"model\":\"E71\",\"firmware\":\"52\",\"languagePack\":\"ru1\",\"manufacturer\":\"SIEMENS\","
            "\"platform\":\"New-SGold\",\"newSGold\":true,\"PITadr\":\"0100000\",\"entrySize\":12,"
            "\"picnum\":1,\"entries\":2}\n" },
    };
    for (const Case& c : cases) {
        FullflashBuilder builder(c.kind);
        builder.entry({ 16, 16, 0x88, 0, 0x200000 }).entry({ 8, 8, 0x05, 0, 0x200100 });
        // Each round writes over the same flash.bin, so the run must come before the next image is
        // built.
        const test::CliRun run = RunCli({ "info", "--json", builder.write(dir / "flash.bin").string() });
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.json);
    }
}

TEST_F(InfoCommandsTest, InfoJsonEscapesBytesOutsidePrintableAscii)
{
    FullflashBuilder builder(FlashKind::SGold);
    // With no entry added, the list is empty. The length 4 keeps the NUL bytes that would
    // otherwise end the literal.
    builder.manufacturer("Sie\xE9\"\\").afterTable(Bytes("\x00\x00\x90\x00", 4));
    const test::CliRun info = RunCli({ "info", builder.write(dir / "f.bin").string(), "--json" });
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("\"manufacturer\":\"Sie\\u00E9\\\"\\\\\""), std::string::npos) << info.out;
    // An empty list has no last entry, which picnum shows as -1.
    EXPECT_NE(info.out.find("\"picnum\":-1,\"entries\":0"), std::string::npos) << info.out;
}

TEST_F(InfoCommandsTest, ListPrintsHeaderAndTheSevenTextsOfEveryRow)
{
    FullflashBuilder builder(FlashKind::E71);
    // The width 0xFFFF is read as a signed 16-bit number and must be listed as -1.
    builder.entry({ 240, 320, 0x88, 0, 0x1234560 }).entry({ 0xFFFF, 2, 0x0A, 0, 0xE1000 });
    const test::CliRun run = RunCli({ "list", builder.write(dir / "e71.bin").string() });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // PIToffset is the place of the entry itself: the second one lies 12 bytes after 0x100000, at
    // 10000C. PICoffset is padded to seven digits, so 0xE1000 becomes 00E1000. The type column
    // joins both type bytes, 88 and 00 giving 8800.
    EXPECT_EQ(run.out,
        "n#\thex\twidth\theight\tType\tPIToffset\tPICoffset\n"
        "0000\t000\t240\t320\t8800\t100000\t1234560\n"
        "0001\t001\t-1\t2\t0A00\t10000C\t00E1000\n");
}

TEST_F(InfoCommandsTest, ListJsonHoldsTheRowsAsNumbersAndTypeDigits)
{
    FullflashBuilder builder(FlashKind::E71);
    builder.entry({ 240, 320, 0x88, 0, 0x1234560 }).entry({ 0xFFFF, 2, 0x0A, 0, 0xE1000 });
    const test::CliRun run = RunCli({ "list", "--json", builder.write(dir / "e71.bin").string() });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Offsets are decimal here: 0x10000C is 1048588 and 0xE1000 is 921600. The type bytes stay
    // strings of two hex digits, as JSON numbers can't be written in hex.
    EXPECT_EQ(run.out,
        "[\n"
        "{\"number\":0,\"width\":240,\"height\":320,\"type\":\"88\",\"type2\":\"00\",\"pitOffset\":1048576,"
        "\"picOffset\":19088736},\n"
        "{\"number\":1,\"width\":-1,\"height\":2,\"type\":\"0A\",\"type2\":\"00\",\"pitOffset\":1048588,"
        "\"picOffset\":921600}\n"
        "]\n");
}

TEST_F(InfoCommandsTest, ListJsonOfAnEmptyListIsAnEmptyArray)
{
    FullflashBuilder builder(FlashKind::SGold);
    builder.afterTable(Bytes("\x00\x00\x90\x00", 4));
    const test::CliRun run = RunCli({ "list", builder.write(dir / "empty.bin").string(), "--json" });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The brackets share one line here, whereas a list with rows puts each on a line of its own.
    EXPECT_EQ(run.out, "[]\n");
    const test::CliRun help = RunCli({ "list", "--help" });
    // rfind with position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(help.out.rfind("Usage: pictavo-cli list [--json] FLASH", 0), 0u) << help.out;
}

TEST_F(InfoCommandsTest, RefusalsExitOneWithTheMessageOnStderr)
{
    test::WriteFile(dir / "short.bin", Bytes(100, '\0'));
    const test::CliRun shortRun = RunCli({ "list", (dir / "short.bin").string() });
    EXPECT_EQ(shortRun.exitCode, 1);
    EXPECT_EQ(shortRun.out, "");
    EXPECT_EQ(shortRun.err, "Not a fullflash!\n");

    const std::string missing = (dir / "none.bin").string();
    const test::CliRun missingRun = RunCli({ "info", missing });
    EXPECT_EQ(missingRun.exitCode, 1);
    // The path follows on a second line, unlike the refusal of the short file, which names no
    // file.
    EXPECT_EQ(missingRun.err, "File not found!\n" + missing + "\n");
}

// Bigger than the address space the process may take: refused with a
// message instead of ending at the allocation that fails.
TEST_F(InfoCommandsTest, AFullflashBeyondTheMemoryLimitIsRefusedWithAMessage)
{
#if defined(__SANITIZE_ADDRESS__) || defined(PICTAVO_ADDRESS_SANITIZER)
    // GTEST_SKIP returns from the test, so nothing below it runs in such a build.
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    const std::filesystem::path big = dir / "big.bin";
    test::WriteFile(big, Bytes());
    // resize_file needs a file that exists, hence the empty one written first. The 64-bit type
    // matters, because 4 << 30 overflows a 32-bit int. Where the file system supports sparse
    // files, the 4 GiB take hardly any disk space.
    std::filesystem::resize_file(big, (std::uintmax_t { 4 } << 30) + 1);
    for (const char* command : { "info", "list" }) {
        // ulimit -v counts in KiB, so the limit is about 3.07 billion bytes, less than the file's
        // 4.29 billion. The arguments after the script become $0, $1 and $2: program, command and
        // path. exec puts the program in the shell's place, so the exit code is its own, and the
        // limit holds for it alone and not for the test process.
        const test::CliRun run = test::RunCliProgram("/bin/sh",
            { "-c", "ulimit -v 3000000 && exec \"$0\" \"$1\" \"$2\"", std::string(PICTAVO_BIN_DIR) + "/pictavo-cli",
                command, big.string() },
            {});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(run.err, "Not enough memory to open\n" + big.string() + "\n") << command;
    }
}

TEST_F(InfoCommandsTest, WrongArgumentsExitTwo)
{
    // No command, an unknown command, no file, one file too many, and an unknown option. The first
    // element spells out its type because the list's element type can't be deduced from bare
    // braces.
    for (const std::vector<std::string>& arguments : { std::vector<std::string> {}, { "nonsense" }, { "info" },
             { "info", "a", "b" }, { "list", "--bogus", "a.bin" } }) {
        const test::CliRun run = RunCli(arguments);
        // The first case has no element 0 to print.
        EXPECT_EQ(run.exitCode, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Usage"), std::string::npos) << run.err;
    }
    // Help that was asked for is a success and goes to stdout, while the usage text after an error
    // goes to stderr.
    const test::CliRun help = RunCli({ "info", "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: pictavo-cli info [--json] FLASH", 0), 0u) << help.out;
}

} // namespace
} // namespace pictavo
