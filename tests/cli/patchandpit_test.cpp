// patch, backup-pit and rebuild-pit as a script sees them.

// std
#include <algorithm>
#include <filesystem>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/fileinfo.h"
#include "support/patchapplier.h"
#include "support/patchfixture.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::RunCli;

// Runs patch, backup-pit and rebuild-pit on a small SGold fullflash and checks exit codes,
// messages and the bytes written. SetUp builds the image with three pictures, keeps it in fixture
// and writes it to flash; a test then runs a command on that path and compares the result with the
// image in memory. A patch is judged by applying it to fixture.image with ApplyPatch. Tests that
// need other bytes change a copy, so fixture.image stays the reference. After a refusal the tests
// also check that no output was made or changed.
class PatchCliTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FixtureFlash fixture;
    // Path of the image on disk. The undecodable picture test writes other images over this file,
    // so it need not equal fixture.image there.
    std::string flash;
    // Handed to each RunCli call as its second argument.
    std::string tmp;

    void SetUp() override
    {
        std::vector<test::StoredPicture> pictures;
        for (int i = 0; i < 3; ++i)
            pictures.push_back({ test::DrawnPicture(20, 20, i), 0x88, 0 });
        fixture = test::BuildFixtureFlash(FlashKind::SGold, pictures);
        // A PNG of only the 8-byte signature and the 12-byte IEND chunk, 20 bytes in all, at the
        // address that a change file named 00300000.png refers to. Replacing 20 bytes by 20 keeps
        // the image size and the offsets after it.
        fixture.image.replace(0x300000, 20, Bytes("\x89PNG\r\n\x1A\n\0\0\0\0IEND\xAE\x42\x60\x82", 20));
        flash = (dir / "flash.bin").string();
        test::WriteFile(flash, fixture.image);
        tmp = (dir / "tmp").string();
        std::filesystem::create_directories(tmp);
    }

    // Writes a picture file of the given size into dir and returns its path, ready to follow "N="
    // in --replace. The same name used twice in one test would overwrite the first file.
    std::string Source(const std::string& name, int width, int height)
    {
        const std::string path = (dir / name).string();
        test::WriteFile(path, test::GpfFile(test::DrawnPicture(width, height, 7), 0x08, true));
        return path;
    }
};

TEST_F(PatchCliTest, PatchWritesAPatchThatApplies)
{
    const std::string source = Source("new.gpf2", 30, 30);
    const std::string png = (dir / "00300000.png").string();
    // Shorter than the 20 bytes of the PNG it replaces, so the patch has to fill a rest of 8
    // bytes.
    test::WriteFile(png, Bytes(12, '\x33'));
    const std::string out = (dir / "out").string();
    const test::CliRun run
        = RunCli({ "patch", flash, "-o", out, "--replace", "1=" + source, "--type", "08", "--change-png", png }, tmp);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // -o was given without an extension, and the command added .vkp.
    const test::PatchApplication applied = test::ApplyPatch(fixture.image, test::ReadFile(out + ".vkp"));
    ASSERT_TRUE(applied.ok()) << applied.error;
    // Entry 1 starts 8 bytes into the table. Width and height take one byte each, 30 being 0x1E,
    // and the type 08 from --type follows.
    EXPECT_EQ(applied.flash.substr(fixture.tableOffset + 8, 8), Bytes("\x1E\x1E\x08\x00\x00\x00\x04\xA0", 8));
    // The 12 new bytes are followed by FF up to the end of the old PNG, so nothing of its IEND
    // chunk remains.
    EXPECT_EQ(applied.flash.substr(0x300000, 20), Bytes(12, '\x33') + Bytes(8, '\xFF'));
    EXPECT_EQ(applied.titles.size(), 2u);

    // The name has its extension this time and still meets the file of the first run, so .vkp is
    // not added twice.
    const test::CliRun again = RunCli({ "patch", flash, "-o", out + ".vkp", "--replace", "1=" + source }, tmp);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("--force"), std::string::npos);
    EXPECT_EQ(RunCli({ "patch", flash, "-o", out + ".vkp", "--replace", "1=" + source, "--force" }, tmp).exitCode, 0);
}

// Save Patch is greyed in the window until something is to be patched; the
// command line meets the same precondition. A Load pictures that found no
// file still gives the patch of the header alone, as the window does.
TEST_F(PatchCliTest, NothingToReplaceIsRefusedButAnEmptyFolderGivesTheHeader)
{
    const std::string out = (dir / "nothing.vkp").string();
    const test::CliRun nothing = RunCli({ "patch", flash, "-o", out }, tmp);
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.err, "Nothing to patch: no picture is replaced and no PNG is changed\n");
    EXPECT_EQ(nothing.out, "");
    EXPECT_TRUE(FileMissing(out));

    const std::string empty = (dir / "empty").string();
    std::filesystem::create_directories(empty);
    const test::CliRun header = RunCli({ "patch", flash, "-o", out, "--replace-dir", empty }, tmp);
    EXPECT_EQ(header.exitCode, 0) << header.err;
    const Bytes patch = test::ReadFile(out);
    // The header is eight lines, and the loop checks that each begins with a semicolon, the
    // comment sign of a patch. No data line may slip in when no picture was found.
    EXPECT_EQ(std::count(patch.begin(), patch.end(), '\n'), 8);
    for (std::size_t line = 0; line < patch.size(); line = patch.find('\n', line) + 1)
        EXPECT_EQ(patch[line], ';') << patch;
}

TEST_F(PatchCliTest, PatchStopsAtMessagesAndWrongArguments)
{
    // An SGold entry has one byte for the height, so 300 is beyond its limit of 255.
    const std::string source = Source("tall.gpf2", 20, 300);
    const test::CliRun refused
        = RunCli({ "patch", flash, "-o", (dir / "p.vkp").string(), "--replace", "0=" + source }, tmp);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "can't be saved in this form!\nPicture 0000\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "p.vkp"));
    // In turn: no -o, a type that is not accepted, and a picture number that is not a number.
    EXPECT_EQ(RunCli({ "patch", flash }, tmp).exitCode, 2);
    EXPECT_EQ(RunCli({ "patch", flash, "-o", "x", "--type", "07" }, tmp).exitCode, 2);
    EXPECT_EQ(RunCli({ "patch", flash, "-o", "x", "--replace", "one=" + source }, tmp).exitCode, 2);
}

// Two PNG changes over the same bytes could not both apply: no patch.
TEST_F(PatchCliTest, OverlappingPngChangesWriteNoPatch)
{
    Bytes image = fixture.image;
    // 8 + 44 + 12 makes 64 bytes, so this PNG covers 0x301000 to 0x30103F.
    const Bytes png = Bytes("\x89PNG\r\n\x1A\n", 8) + Bytes(44, '\x22') + Bytes("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    image.replace(0x301000, png.size(), png);
    // A second signature inside the filler of the first PNG. Both run to the same IEND chunk, so
    // the inner one covers 0x301010 to 0x30103F, 48 bytes.
    image.replace(0x301010, 8, Bytes("\x89PNG\r\n\x1A\n", 8));
    const std::string overlapping = (dir / "overlapping.bin").string();
    test::WriteFile(overlapping, image);
    const std::string outer = (dir / "00301000.png").string();
    const std::string inner = (dir / "00301010.png").string();
    // With 40 bytes each, both files fit their PNGs of 64 and 48 bytes, so size can't be the
    // reason for the refusal.
    test::WriteFile(outer, Bytes(40, '\x33'));
    test::WriteFile(inner, Bytes(40, '\x44'));
    const std::string out = (dir / "p.vkp").string();
    const test::CliRun run
        = RunCli({ "patch", overlapping, "-o", out, "--change-png", outer, "--change-png", inner }, tmp);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    // The range named is the whole inner PNG, although the outer file's own 40 bytes end at
    // 0x301027: the FF filling after them counts as written too.
    EXPECT_EQ(run.err,
        "This change would write bytes that an earlier change of the same patch writes!\nPNG Picture 00301000: "
        "00301010-0030103F\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(PatchCliTest, BackupAndRebuildMakeTheirFoldersAndPrintTheirFileNames)
{
    const std::filesystem::path backup = dir / "backup";
    const test::CliRun run = RunCli({ "backup-pit", flash, "-o", backup.string() }, tmp);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The files are named after the offsets of the table and of the picture area.
    EXPECT_EQ(run.out, "0x0100000.bin\n0x0200000.bin\n");
    // Three entries of 8 bytes make the 24 bytes.
    EXPECT_EQ(test::ReadFile(backup / "0x0100000.bin"), fixture.image.substr(0x100000, 24));

    // Only the picture area file is left: the refusal must not blame the table file.
    std::filesystem::remove(backup / "0x0100000.bin");
    // The short text is a marker: finding it again below proves that the refused run left the file
    // alone.
    test::WriteFile(backup / "0x0200000.bin", "area");
    const test::CliRun refused = RunCli({ "backup-pit", flash, "-o", backup.string() }, tmp);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(
        refused.err, "the table or picture area file in " + backup.string() + " exists; --force writes over it\n");
    EXPECT_EQ(test::ReadFile(backup / "0x0200000.bin"), "area");

    const std::filesystem::path from = dir / "from";
    const std::filesystem::path to = dir / "to";
    std::filesystem::create_directories(from);
    // The file name gives the picture number, so this one goes to entry 1, while --replace
    // supplies entry 2.
    test::WriteFile(from / "0001.gpf2", test::GpfFile(test::DrawnPicture(5, 5, 1), 0x88, true));
    const test::CliRun rebuilt = RunCli({ "rebuild-pit", flash, "--from", from.string(), "-o", to.string(), "--replace",
                                            "2=" + Source("new.gpf2", 6, 6) },
        tmp);
    EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.err;
    EXPECT_EQ(rebuilt.out, "0x0100000.bin\n0x0200000.bin\n");
    const Bytes table = test::ReadFile(to / "0x0100000.bin");
    ASSERT_EQ(table.size(), 24u);
    // Picture 0 has neither a file in the folder nor a --replace, and its entry becomes 1 by 1
    // with type 01.
    EXPECT_EQ(table.substr(0, 4), Bytes("\x01\x01\x01\x00", 4));
    EXPECT_EQ(table.substr(8, 4), Bytes("\x05\x05\x88\x00", 4));
    // Without --type the entry has type 88, though Source passes 0x08 for its file.
    EXPECT_EQ(table.substr(16, 4), Bytes("\x06\x06\x88\x00", 4));
    // Without --from there is nothing to rebuild from, which is a usage error and not a refusal.
    EXPECT_EQ(RunCli({ "rebuild-pit", flash, "-o", to.string() }, tmp).exitCode, 2);
}

// The last picture's type has no depth, so its data tell no size: the backup
// takes its slot to the next erased block, or to the end of the fullflash,
// and succeeds without a word about the picture it could not show.
TEST_F(PatchCliTest, BackupOfAnUndecodableLastPictureEndsWithItsSlot)
{
    const std::int64_t last = fixture.dataOffsets.back();
    const std::int64_t dataEnd = last + static_cast<std::int64_t>(fixture.data.back().size());
    // Rounds the data length up to whole blocks of 16 bytes, counted from the start of the
    // picture: 400 bytes stay 400, 401 become 416.
    const std::int64_t blockEnd = last + (dataEnd - last + 15) / 16 * 16;
    Bytes undecodable = fixture.image;
    // The type is the third byte of an entry, so for entry 2 it lies 2 * 8 + 2 = 18 bytes into the
    // table.
    undecodable[static_cast<std::size_t>(fixture.tableOffset + 2 * fixture.entrySize + 2)] = '\x84';
    Bytes noErasedFlash = undecodable;
    // Overwrites everything after the last picture with zeros and keeps the size, so no erased
    // block is left to end the slot.
    noErasedFlash.replace(static_cast<std::size_t>(dataEnd), noErasedFlash.size() - static_cast<std::size_t>(dataEnd),
        noErasedFlash.size() - static_cast<std::size_t>(dataEnd), '\x00');
    struct Case {
        const char* name;
        Bytes image;
        std::int64_t areaEnd;
    };
    const Case cases[] = {
        { "erased flash after it", undecodable, blockEnd },
        { "no erased flash after it", noErasedFlash, static_cast<std::int64_t>(noErasedFlash.size()) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(flash, c.image);
        const std::filesystem::path backup = dir / "backup";
        // The second round finds the files of the first in the same folder, so it needs --force.
        const test::CliRun run = RunCli({ "backup-pit", flash, "-o", backup.string(), "--force" }, tmp);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, "0x0100000.bin\n0x0200000.bin\n");
        // The area file starts at 0x200000 and must end exactly at areaEnd; a byte more or less
        // fails the comparison.
        EXPECT_EQ(test::ReadFile(backup / "0x0200000.bin"),
            c.image.substr(0x200000, static_cast<std::size_t>(c.areaEnd - 0x200000)));
    }
}

// A file that is no fullflash leaves no output folder behind.
TEST_F(PatchCliTest, TableCommandsMakeNoFolderForARefusedFullflash)
{
    const std::string empty = (dir / "empty.bin").string();
    test::WriteFile(empty, "");
    const std::filesystem::path out = dir / "out";
    // An empty file and a missing one are both refused. The --from folder exists, so the fullflash
    // is what stops rebuild-pit. The output folder must therefore be made only after the fullflash
    // has been opened.
    const std::vector<std::string> commands[] = {
        { "backup-pit", empty, "-o", out.string() },
        { "rebuild-pit", empty, "--from", dir.path().string(), "-o", out.string() },
        { "backup-pit", (dir / "missing.bin").string(), "-o", out.string() },
    };
    for (const auto& command : commands) {
        const test::CliRun run = RunCli(command, tmp);
        EXPECT_EQ(run.exitCode, 1) << command[0] << " " << command[1];
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(std::filesystem::exists(out)) << command[0] << " " << command[1];
    }
}

TEST_F(PatchCliTest, AnEmptyOutputNameIsAUsageError)
{
    for (const char* command : { "patch", "backup-pit" }) {
        const test::CliRun run = RunCli({ command, flash, "-o", "" }, tmp);
        EXPECT_EQ(run.exitCode, 2) << command;
        // The message names the placeholder of the command's own usage, OUT for patch and DIR for
        // backup-pit. The std::string makes == compare the text; two char pointers would compare
        // addresses.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
            "pictavo-cli " + std::string(command) + ": -o " + (command == std::string("patch") ? "OUT" : "DIR")
                + " must not be empty");
    }
}

} // namespace
} // namespace pictavo
