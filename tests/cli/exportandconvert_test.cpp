// export and convert as a script sees them.

// std
#include <algorithm>
#include <filesystem>

// Qt
#include <QImage>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "support/fullflashbuilder.h"
#include "support/picturefiles.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;
using test::RunCli;

// The pixel colours follow from the position alone, so calling this again with the same size and
// type code rebuilds the bytes that a test expects. The largest picture here is 4 x 3, whose last
// pixel gets 30 * 3 = 90 and 70 * 2 = 140. From x = 9 or y = 4 on, the casts to eight bits would
// wrap and colours could repeat.
Bytes StoredData(int width, int height, int typeCode)
{
    PictureBuffer buffer;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.at(x, y) = Pixel { static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(70 * y), 5, 255 };
    return EncodePicture(buffer, width, height, typeCode, false);
}

// GoogleTest makes a new fixture object for each test, so files left by one test can't stand in
// the way of another. Rows are numbered in the order in which SetUp adds them, and the expected
// names and sizes rest on that order.
class CliExportTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string flash;

    void SetUp() override
    {
        FullflashBuilder builder(FlashKind::SGold);
        // Row 0 is a compressed 16-bit picture, row 1 an 8-bit one and row 2 an uncompressed
        // 16-bit one. The data start 0x100 bytes apart, which is ample for pictures of at most 12
        // pixels.
        builder.entry({ 4, 3, 0x88, 0, 0x200000 }).bytesAt(0x200000, StoredData(4, 3, 0x88));
        builder.entry({ 2, 2, 0x05, 0, 0x200100 }).bytesAt(0x200100, StoredData(2, 2, 0x05));
        builder.entry({ 3, 1, 0x08, 0, 0x200200 }).bytesAt(0x200200, StoredData(3, 1, 0x08));
        flash = builder.write(dir / "flash.bin").string();
    }

    // An empty name gives the case's folder itself, which is how the tests export straight into it
    // with -o.
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(CliExportTest, ExportWritesEveryRowWithNumberedNames)
{
    const test::CliRun run = RunCli({ "export", flash, "--format", "bmp", "-o", path("out") }, path(""));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "3\n");
    // Loading each file proves more than its existence: QImage stays null when the file can't be
    // decoded.
    for (const char* name : { "0000.bmp", "0001.bmp", "0002.bmp" })
        EXPECT_FALSE(QImage(QString::fromStdString(path("out/") + name)).isNull()) << name;
    EXPECT_EQ(QImage(QString::fromStdString(path("out/0000.bmp"))).size(), QSize(4, 3));
}

TEST_F(CliExportTest, ExportOfChosenEntriesAsGpf2CopiesTheStoredData)
{
    // The entries are named out of order and the option stands before the file name, and both must
    // work. With --hex-filename the names have three digits, so row 2 becomes 002.gpf2 and not
    // 0002.gpf2.
    const test::CliRun run = RunCli(
        { "export", "--hex-filename", flash, "--format", "gpf2", "--entry", "2", "--entry", "0", "-o", path("") });
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "2\n");
    const Bytes data = StoredData(3, 1, 0x08);
    // The stored bytes must arrive without being decoded and encoded again: a header built from
    // the row's size and type, the data as they lie in the flash, then padding that depends on the
    // length of the data.
    EXPECT_EQ(test::ReadFile(path("002.gpf2")),
        GpfHeaderBytes({ 3, 1, 0x08, 2, true }) + data + PaddingTo16(static_cast<std::int64_t>(data.size())));
    EXPECT_TRUE(std::filesystem::exists(path("000.gpf2")));
    EXPECT_FALSE(std::filesystem::exists(path("001.gpf2")));
}

TEST_F(CliExportTest, ExportAsPngAndAsGpfWithoutZeros)
{
    // A chosen entry keeps its row number in the file name: row 1 becomes 0001.png although it is
    // the only file written.
    const test::CliRun png = RunCli({ "export", flash, "--format", "png", "--entry", "1", "-o", path("") }, path(""));
    EXPECT_EQ(png.exitCode, 0) << png.err;
    EXPECT_EQ(QImage(QString::fromStdString(path("0001.png"))).size(), QSize(2, 2));
    const test::CliRun gpf = RunCli({ "export", flash, "--format", "gpf", "--no-zero-filename", "-o", path("") });
    EXPECT_EQ(gpf.out, "3\n");
    // Without zeros, row 1 is 1.gpf. The first 16 bytes are the signature that tells a GPF from a
    // GPF2, which starts with GraphPatchFile_2.
    EXPECT_EQ(test::ReadFile(path("1.gpf")).substr(0, 16), "GraphicPatchFile");
}

TEST_F(CliExportTest, ExportKeepsExistingFilesWithoutForce)
{
    // A GPF export skips a file that exists and goes on, so three rows less the kept one print 2.
    // The picture formats behave differently and end at such a file.
    test::WriteFile(path("0000.gpf"), "keep");
    const test::CliRun run = RunCli({ "export", flash, "--format", "gpf", "-o", path("") });
    EXPECT_EQ(run.out, "2\n");
    EXPECT_EQ(test::ReadFile(path("0000.gpf")), "keep");
    const test::CliRun forced = RunCli({ "export", flash, "--format", "gpf", "-o", path(""), "--force" });
    EXPECT_EQ(forced.out, "3\n");
}

// The picture exports end at a declined overwrite, as the window's do; a
// script must learn that the export did not complete.
TEST_F(CliExportTest, APictureExportEndedAtAnExistingFileExitsOne)
{
    // The file in the way belongs to the middle row. Row 0 is written before it and counted, and
    // row 2 is never reached, which tells ending apart from skipping.
    test::WriteFile(path("0001.bmp"), "keep");
    const test::CliRun run = RunCli({ "export", flash, "--format", "bmp", "-o", path("") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "1\n");
    EXPECT_EQ(run.err, "pictavo-cli export: ended at a file that exists; --force writes over it\n");
    EXPECT_EQ(test::ReadFile(path("0001.bmp")), "keep");
    EXPECT_TRUE(std::filesystem::exists(path("0000.bmp")));
    EXPECT_FALSE(std::filesystem::exists(path("0002.bmp")));
}

// The export completes past rows it cannot write and names them once; a
// row asked for by --entry and not written fails the command.
TEST_F(CliExportTest, ExportNamesTheRowsItLeftOut)
{
    FullflashBuilder builder(FlashKind::SGold);
    // Rows 0 and 2 can be exported. Row 1 has type 0x03 and row 3 has no pixels, so these two are
    // the ones left out. The four rows share one address, since the differences under test lie in
    // their entries.
    builder.entry({ 4, 3, 0x08, 0, 0x200000 }).bytesAt(0x200000, StoredData(4, 3, 0x08));
    builder.entry({ 4, 3, 0x03, 0, 0x200000 }).entry({ 10, 3, 0x08, 0, 0x200000 });
    builder.entry({ 0, 0, 0x08, 0, 0x200000 });
    const std::string odd = builder.write(dir / "odd.bin").string();
    const std::string leftOut = "Rows left out (they cannot be shown, or do not fit this form):\n";
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out;
        std::string err;
    };
    // Without --entry, rows 1 and 3 are named but the exit code stays 0. With entries 2 and 3, row
    // 2 is written and row 3 is not, so the count is 1 and the exit code is 1. Entries 0 and 2
    // leave nothing to report.
    const Case cases[] = {
        { { "--format", "bmp" }, 0, "2\n", leftOut + "1, 3\n" },
        { { "--format", "png" }, 0, "2\n", leftOut + "1, 3\n" },
        { { "--format", "gpf" }, 0, "2\n", leftOut + "1, 3\n" },
        { { "--format", "gpf", "--entry", "0", "--entry", "2" }, 0, "2\n", "" },
        { { "--format", "gpf", "--entry", "2", "--entry", "3" }, 1, "1\n", leftOut + "3\n" },
        { { "--format", "bmp", "--entry", "1" }, 1, "0\n", leftOut + "1\n" },
    };
    int run = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own. In a shared one, the files of an earlier case would
        // end a bmp export or lower the count of a gpf one.
        const std::string out = path("left-out" + std::to_string(run++));
        std::vector<std::string> arguments { "export", odd, "-o", out };
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const test::CliRun result = RunCli(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments[1] << " " << c.arguments.size();
        EXPECT_EQ(result.out, c.out) << c.arguments[1] << " " << c.arguments.size();
        EXPECT_EQ(result.err, c.err) << c.arguments[1] << " " << c.arguments.size();
        EXPECT_FALSE(std::filesystem::exists(out + "/0001.bmp"));
    }
    // Row 1 is in the list but can't be shown, so this is a failure with exit code 1. Exit code 2
    // is kept for a row beyond the list.
    const test::CliRun show = RunCli({ "show", odd, "1" });
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_EQ(show.out, "");
}

TEST_F(CliExportTest, ExportUsageErrors)
{
    // Wrong usage exits with 2: no format, an unknown format, or row 3 where the rows run from 0
    // to 2. A well-formed command whose file is missing exits with 1 instead.
    EXPECT_EQ(RunCli({ "export", flash }).exitCode, 2);
    EXPECT_EQ(RunCli({ "export", flash, "--format", "tiff" }).exitCode, 2);
    EXPECT_EQ(RunCli({ "export", flash, "--format", "bmp", "--entry", "3" }).exitCode, 2);
    EXPECT_EQ(RunCli({ "export", path("missing.bin"), "--format", "bmp" }).exitCode, 1);
}

TEST_F(CliExportTest, ConvertPngToBmpWithAndWithoutAlpha)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 40));
    ASSERT_TRUE(image.save(QString::fromStdString(path("in.png"))));
    const test::CliRun run = RunCli({ "convert", path("in.png"), path("out.bmp") }, path(""));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "16 x 16 :: 32bit\n");
    const Bytes bmp = test::ReadFile(path("out.bmp"));
    // Byte 28 of a BMP is the low byte of its bit count. The pixels start at 54, after headers of
    // 14 and 40 bytes, and are stored blue, green, red, alpha: 30, 20, 10, 40 become 1E 14 0A 28.
    EXPECT_EQ(bmp[28], 32);
    EXPECT_EQ(bmp.substr(54, 4), HexToBytes("1E140A28", false));

    const test::CliRun plain = RunCli({ "convert", path("in.png"), path("plain.bmp"), "--no-alpha" }, path(""));
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_EQ(test::ReadFile(path("plain.bmp"))[28], 24);
}

TEST_F(CliExportTest, ConvertBetweenGpfAndOutsideFormats)
{
    const std::vector<test::Rgba> pixels(6, test::Rgba { 255, 0, 0, 255 });
    test::WriteFile(path("in.bmp"), test::BuildBmp(24, 3, 2, pixels));
    const test::CliRun toGpf = RunCli({ "convert", path("in.bmp"), path("out.gpf"), "--type", "05" });
    EXPECT_EQ(toGpf.exitCode, 0) << toGpf.err;
    EXPECT_EQ(toGpf.out, "3 x 2 :: 24bit\n");
    const Bytes gpf = test::ReadFile(path("out.gpf"));
    EXPECT_EQ(gpf.substr(0, 32), GpfHeaderBytes({ 3, 2, 0x05, 0, false }));
    // The data follow the 32-byte header, one byte for each of the 6 pixels. Full red sets the top
    // three bits of an 8-bit pixel and nothing else, which gives 0xE0.
    EXPECT_EQ(gpf.substr(32, 6), Bytes(6, '\xE0'));

    const test::CliRun toPng = RunCli({ "convert", path("out.gpf"), path("back.png") }, path(""));
    EXPECT_EQ(toPng.exitCode, 0) << toPng.err;
    EXPECT_EQ(toPng.out, "0 :: 3 x 2 :: 8bit :: uncompressed :: 6 bytes\n");
    // Pixel (2, 1) is the last of the 3 x 2 picture. Full red must come back as exactly 255 after
    // its trip through three bits.
    EXPECT_EQ(QImage(QString::fromStdString(path("back.png"))).pixel(2, 1), qRgb(255, 0, 0));

    // The type code is read as hexadecimal with or without 0x: 05 above and 0x88 here.
    const test::CliRun toGpf2 = RunCli({ "convert", path("back.png"), path("again.gpf2"), "--type", "0x88" }, path(""));
    EXPECT_EQ(toGpf2.exitCode, 0) << toGpf2.err;
    EXPECT_EQ(test::ReadFile(path("again.gpf2")).substr(0, 16), "GraphPatchFile_2");
}

// File names compare their endings as Windows does: upper-case names keep
// them, and O.GPF is a GPF, not a GPF2.
TEST_F(CliExportTest, ConvertTakesUpperCaseEndingsAsTheirFormats)
{
    test::WriteFile(path("in.bmp"), test::BuildBmp(24, 1, 1, { test::Rgba {} }));
    struct Case {
        const char* name;
        std::string start;
    };
    // Only the start of each file is compared, as far as the expected text reaches. The same
    // --type goes to each command, and BMP and PNG outputs must succeed with it too.
    const Case cases[] = {
        { "O.GPF", GpfHeaderBytes({ 1, 1, 0x08, 0, false }) },
        { "O.Gpf2", GpfHeaderBytes({ 1, 1, 0x08, 0, true }) },
        { "O.BMP", "BM" },
        { "O.PNG", "\x89PNG" },
    };
    for (const Case& c : cases) {
        const test::CliRun run = RunCli({ "convert", path("in.bmp"), path(c.name), "--type", "08" }, path(""));
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(test::ReadFile(path(c.name)).substr(0, c.start.size()), c.start) << c.name;
    }
    std::vector<std::string> written;
    // The names are read from the folder because opening a file by name would not show a changed
    // case on a file system that ignores case. The folder's order is unspecified, hence the sort,
    // which puts capitals before small letters.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string> { "O.BMP", "O.GPF", "O.Gpf2", "O.PNG", "flash.bin", "in.bmp" }));
}

TEST_F(CliExportTest, ConvertRefusalsAndUsageErrors)
{
    test::WriteFile(path("in.bmp"), test::BuildBmp(24, 1, 1, { test::Rgba {} }));
    // Type 81 is a known code that this conversion refuses, so it exits with 1 and a message. Type
    // 83 below is no accepted code and counts as wrong usage, with 2.
    const test::CliRun oneBit = RunCli({ "convert", path("in.bmp"), path("x.gpf"), "--type", "81" });
    EXPECT_EQ(oneBit.exitCode, 1);
    EXPECT_EQ(oneBit.err, "1bit GPF can't be saved in this form\n");

    test::WriteFile(path("taken.bmp"), "keep");
    const test::CliRun taken = RunCli({ "convert", path("in.bmp"), path("taken.bmp") });
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_EQ(test::ReadFile(path("taken.bmp")), "keep");
    EXPECT_EQ(RunCli({ "convert", path("in.bmp"), path("taken.bmp"), "--force" }).exitCode, 0);

    EXPECT_EQ(RunCli({ "convert", path("in.bmp"), path("x.gpf") }).exitCode, 2);
    EXPECT_EQ(RunCli({ "convert", path("in.bmp"), path("x.gpf"), "--type", "83" }).exitCode, 2);
    EXPECT_EQ(RunCli({ "convert", path("in.bmp"), path("x.tif") }).exitCode, 2);
    // No in.jpeg was written, yet the exit code is 2 and not the 1 of a missing file: the ending
    // is refused first.
    EXPECT_EQ(RunCli({ "convert", path("in.jpeg"), path("x.bmp") }).exitCode, 2);

    // GPF files and outside pictures must report a missing input in the same words.
    for (const char* missing : { "gone.gpf", "gone.gpf2", "gone.bmp" }) {
        const test::CliRun gone = RunCli({ "convert", path(missing), path("z.bmp") });
        EXPECT_EQ(gone.exitCode, 1) << missing;
        EXPECT_EQ(gone.out, "") << missing;
        EXPECT_EQ(gone.err, "File not found!\n" + path(missing) + "\n") << missing;
    }

    test::WriteFile(path("junk.png"), "not a picture");
    const test::CliRun junk = RunCli({ "convert", path("junk.png"), path("y.bmp") }, path(""));
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(path("y.bmp")));
}

} // namespace
} // namespace pictavo
