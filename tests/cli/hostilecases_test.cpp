// Hostile and unlucky inputs through the real commands: links and folders
// where outputs go, FIFOs and folders where inputs should be, outputs that
// are inputs, missing folders, cut-off pictures and no temporary folder. Each
// case must end with its message and exit code and leave every file as the
// case expects.

// std
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Qt
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <sys/stat.h>
#include <unistd.h>

#include "demo/demoflash.h"
#include "foundations/bytestring.h"
#include "foundations/pathtext.h"
#include "support/patchfixture.h"
#include "support/picturefiles.h"
#include "support/runcli.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

// The case's folder; paths inside it are written with "$" in the tables.
class Stage {
public:
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
    // Expands both the arguments and the expected messages, so that a table can name paths before
    // the folder exists. "$/out" becomes the folder's path followed by "/out". There is no escape,
    // so a pattern can't hold a literal dollar sign.
    [[nodiscard]] std::string text(const std::string& pattern) const
    {
        std::string result;
        for (const char c : pattern)
            result += c == '$' ? PathText(dir_.path()) : std::string(1, c);
        return result;
    }

    void demo(const std::string& name) const { test::WriteFile(dir_ / name, demoFlash()); }
    void picture(const std::string& name) const
    {
        // Twelve pixels in rows of 4 x 3 = 12 bytes need no row padding, so the file has 54 + 36 =
        // 90 bytes. ConvertNeverWritesOverItsInput counts on that size.
        test::WriteFile(dir_ / name, test::BuildBmp(24, 4, 3, std::vector<test::Rgba>(12, { 10, 20, 30, 255 })));
    }
    // The file inside lets KeptFolder see whether the folder was emptied or replaced. Missing
    // parents are made as well, so "out/0012EE00.png" also creates out.
    void folder(const std::string& name) const
    {
        std::filesystem::create_directories(dir_ / name);
        test::WriteFile(dir_ / name / "inside.txt", "keep");
    }
    // Opening a FIFO for reading normally waits for a writer, and none comes here. A command that
    // opened one without looking first would hang instead of failing the case.
    void fifo(const std::string& name) const { ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0600), 0); }
    // The target need not exist. Several cases point at a missing file on purpose, because writing
    // through such a link would create it.
    void link(const std::string& name, const std::string& target) const
    {
        std::filesystem::create_symlink(dir_ / target, dir_ / name);
    }

    // The image is built on the first call and shared by the later cases, which write it out or
    // compare against it. It must stay constant, since KeptDemo takes it as the original.
    [[nodiscard]] static const Bytes& demoFlash()
    {
        static const Bytes image = MakeDemoFlash(FlashKind::SGold).image;
        return image;
    }

private:
    test::TempDir dir_;
};

// The table fills these fields by position, so a new field belongs at the end and needs a default,
// or the existing rows shift or stop compiling.
struct HostileCase {
    const char* name;
    // Called without a test for emptiness, unlike check, so each case must supply one.
    std::function<void(const Stage&)> setup;
    std::vector<std::string> arguments; // "$" stands for the case's folder
    int exitCode;
    // Compared in full after expansion, except when the exit code is 2: the usage text is not
    // checked here.
    std::string err; // "$" stands for the case's folder
    std::function<void(const Stage&)> check;
    std::map<std::string, std::string> environment = {};
    std::optional<std::string> out = std::nullopt; // checked when given
};

void KeptFolder(const Stage& stage, const std::string& name)
{
    EXPECT_EQ(test::ReadFile(stage / name / "inside.txt"), "keep") << name;
}

void KeptDemo(const Stage& stage, const std::string& name)
{
    EXPECT_EQ(test::ReadFile(stage / name), Stage::demoFlash()) << name;
}

// symlink_status looks at the name itself and doesn't follow it. A plain exists() would call a
// link to a missing file absent, and the cases with links need to notice it.
void Absent(const Stage& stage, const std::string& name)
{
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(stage / name))) << name;
}

// No temporary folder can be made: TMP is empty, TMPDIR names a missing one.
const std::map<std::string, std::string> kNoTemporaryFolder { { "TMP", "" }, { "XDG_RUNTIME_DIR", "" },
    { "TMPDIR", "/nonexistent-pictavo-base" } };

// The folder the program is expected to try below TMPDIR, with the effective user's number in its
// name: for user 1000 it ends in pictavo-1000. It must agree with the TMPDIR value in
// kNoTemporaryFolder.
std::string OwnBase()
{
    return "/nonexistent-pictavo-base/pictavo-" + std::to_string(::geteuid());
}

// A JPEG of a varied picture, so that its image data make most of the file.
Bytes JpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The masks keep each channel within 0 to 255 and let it wrap: x = 37 gives 259, which becomes
    // 3. The three channels repeat at different rates, so the picture compresses poorly.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 13) & 0xFF, ((x ^ y) * 29) & 0xFF));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    EXPECT_TRUE(writer.write(image));
    // The length is passed along because JPEG data contain zero bytes, at which a plain character
    // pointer would end the copy.
    return { buffer.data().constData(), static_cast<std::size_t>(buffer.data().size()) };
}

// JPEG stores its numbers high byte first. 5000 is 0x1388 and becomes 13 88. Values above 65535
// lose their upper bits.
Bytes Big16(std::uint32_t value)
{
    return { static_cast<char>(value >> 8), static_cast<char>(value & 0xFF) };
}

// A JPEG whose image data end early, which the decoder fills in after a
// complaint in Qt's log.
Bytes CutJpeg()
{
    const Bytes whole = JpegOf(64, 64);
    // Three quarters must reach past the headers into the image data, which the varied picture
    // ensures. The added FF D9 is the end marker, so the decoder meets a proper end too soon
    // rather than the end of the file.
    return whole.substr(0, whole.size() * 3 / 4) + "\xFF\xD9";
}

// A baseline frame header of the given size for one grey component.
Bytes JpegFrameHeader(int width, int height)
{
    // The length 11 counts itself and what follows: 2 + 1 for the precision + 2 + 2 for the size +
    // 1 for the component count + 3 for the component. Height comes before width. The last zero is
    // appended separately because a literal would end at it.
    return Bytes("\xFF\xC0") + Big16(11) + "\x08" + Big16(static_cast<std::uint32_t>(height))
        + Big16(static_cast<std::uint32_t>(width)) + "\x01\x01\x11" + Bytes(1, '\0');
}

// A 6 x 6 picture of 36 different 16-bit pixels: compressed, one literal
// group of 73 bytes; uncompressed, 72 bytes.
Bytes Gpf(int typeCode, bool gpf2)
{
    return test::GpfFile(test::DrawnPicture(6, 6, 1), typeCode, gpf2);
}

// The first count bytes of the file.
Bytes Cut(const Bytes& file, std::size_t count)
{
    // A count beyond the end leaves the file whole, so a case that means to cut must stay below
    // the full length.
    return file.substr(0, count);
}

void WriteCut(const Stage& s, const std::string& name, const Bytes& file, std::size_t count)
{
    test::WriteFile(s / name, Cut(file, count));
}

Bytes Zlib(const Bytes& data)
{
    // qCompress puts four bytes with the unpacked length before the zlib stream. A PNG data chunk
    // holds the bare stream, so they are skipped.
    const QByteArray packed = qCompress(QByteArray(data.data(), static_cast<qsizetype>(data.size())), 9);
    return { packed.constData() + 4, static_cast<std::size_t>(packed.size() - 4) }; // after qCompress's length
}

// A 1-bit grey 8192 x 8192 PNG of 8 KB whose second header, after the data,
// claims 1 x 1.
Bytes PngOfTwoHeaders()
{
    constexpr std::uint32_t kSide = 8192;
    // Each row has one filter byte and 8192 / 8 = 1024 bytes of pixels, so the data unpack to 1025
    // * 8192 = 8396800 zero bytes, which pack very small.
    const Bytes rows(static_cast<std::size_t>(kSide) * (1 + kSide / 8), '\0');
    // The data fit the first header. A size check that let the later header win would see 1 x 1
    // and let the large picture through.
    return test::PngSignature() + test::PngChunk("IHDR", test::IhdrData(kSide, kSide, 1, 0))
        + test::PngChunk("IDAT", Zlib(rows)) + test::PngChunk("IHDR", test::IhdrData(1, 1, 1, 0))
        + test::PngChunk("IEND", {});
}

// Each entry is one run of the real program, with what must lie in the folder before and after.
// The cases share no files, so their order doesn't matter.
std::vector<HostileCase> Cases()
{
    return {
        { "ExportReplacesALinkInTheWayNotItsTarget",
            [](const Stage& s) {
                s.demo("demo.bin");
                s.folder("out");
                // The link points at a file that doesn't exist. Opening 0000.bmp for writing would
                // follow it and create elsewhere.bmp.
                s.link("out/0000.bmp", "elsewhere.bmp");
            },
            { "export", "$/demo.bin", "--format", "bmp", "--entry", "0", "-o", "$/out", "--force" }, 0, "",
            [](const Stage& s) {
                // The three checks together show that the link was replaced: its target was not
                // created, the name is no longer a link, and it now holds a bitmap.
                Absent(s, "elsewhere.bmp");
                EXPECT_FALSE(std::filesystem::is_symlink(s / "out/0000.bmp"));
                EXPECT_EQ(test::ReadFile(s / "out/0000.bmp").substr(0, 2), "BM");
            } },
        { "ExportKeepsALinkInTheWayWithoutForce",
            [](const Stage& s) {
                s.demo("demo.bin");
                s.folder("out");
                // A check that follows links would find nothing here, as the target is missing.
                // The link itself must count as the file in the way.
                s.link("out/0000.bmp", "elsewhere.bmp");
            },
            { "export", "$/demo.bin", "--format", "bmp", "--entry", "0", "-o", "$/out" }, 1,
            "pictavo-cli export: ended at a file that exists; --force writes over it\n",
            [](const Stage& s) {
                Absent(s, "elsewhere.bmp");
                EXPECT_TRUE(std::filesystem::is_symlink(s / "out/0000.bmp"));
            } },
        { "ExportNeverWritesOverTheFullflashNotEvenWithForce",
            [](const Stage& s) {
                s.demo("demo.bin");
                s.folder("out");
                // The output name leads back to the input. Even --force must not go ahead, and the
                // refusal names the output path as given, not the link's target.
                s.link("out/0000.gpf2", "demo.bin");
            },
            { "export", "$/demo.bin", "--format", "gpf2", "--entry", "0", "-o", "$/out", "--force" }, 1,
            "Can't write\n$/out/0000.gpf2\n",
            [](const Stage& s) {
                KeptDemo(s, "demo.bin");
                EXPECT_TRUE(std::filesystem::is_symlink(s / "out/0000.gpf2"));
            } },
        { "ConvertNeverWritesOverItsInput", [](const Stage& s) { s.picture("in.bmp"); },
            { "convert", "$/in.bmp", "$/in.bmp", "--force" }, 1, "Can't write\n$/in.bmp\n",
            [](const Stage& s) { EXPECT_EQ(test::ReadFile(s / "in.bmp").size(), 54u + 3 * 12); }, {}, "" },
        { "ConvertKeepsTheDecodersLogOutOfItsOutput", [](const Stage& s) { test::WriteFile(s / "in.jpg", CutJpeg()); },
            { "convert", "$/in.jpg", "$/out.bmp" }, 0, "",
            [](const Stage& s) { EXPECT_EQ(test::ReadFile(s / "out.bmp").substr(0, 2), "BM"); }, {},
            "64 x 64 :: 24bit\n" },
        { "ConvertShowsTheDecodersLogWhenAskedTo", [](const Stage& s) { test::WriteFile(s / "in.jpg", CutJpeg()); },
            { "convert", "$/in.jpg", "$/out.bmp" }, 0,
            "qt.gui.imageio.jpeg: Corrupt JPEG data: premature end of data segment\n", {},
            { { "PICTAVO_QT_LOG", "1" } }, "64 x 64 :: 24bit\n" },
        { "MakeDemoLeavesAFolderInTheWay", [](const Stage& s) { s.folder("demo.bin"); },
            { "make-demo", "$/demo.bin", "--force" }, 1, "Can't write\n$/demo.bin\n",
            [](const Stage& s) { KeptFolder(s, "demo.bin"); } },
        { "MakeDemoLeavesAFifoInTheWay", [](const Stage& s) { s.fifo("demo.bin"); },
            { "make-demo", "$/demo.bin", "--force" }, 1, "Can't write\n$/demo.bin\n",
            [](const Stage& s) { EXPECT_TRUE(std::filesystem::is_fifo(s / "demo.bin")); } },
        { "ScanStopsAtAFolderInTheWayOfAnOutput",
            [](const Stage& s) {
                s.demo("demo.bin");
                // Scan names its finds by their address, and this is the name of one PNG in the
                // demo flash. The folder takes that name before the scan runs.
                s.folder("out/0012EE00.png");
            },
            { "scan", "$/demo.bin", "--kind", "png", "-o", "$/out" }, 1, "Can't write\n$/out/0012EE00.png\n",
            [](const Stage& s) {
                KeptFolder(s, "out/0012EE00.png");
                // The PNG at 0012F2A0 comes later in the flash. Its absence shows that the scan
                // stopped instead of passing over the blocked name.
                Absent(s, "out/0012F2A0.png");
            } },
        { "ScanNamesTheFilesItKeeps",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "out");
                // An ordinary file in the way is kept and reported, and the scan still succeeds
                // and goes on to the next PNG. That is the difference from the folder in the case
                // above.
                test::WriteFile(s / "out/0012EE00.png", "old");
            },
            { "scan", "$/demo.bin", "--kind", "png", "-o", "$/out" }, 0,
            "pictavo-cli scan: existing files kept (--force writes over them): $/out/0012EE00.png\n",
            [](const Stage& s) {
                EXPECT_EQ(test::ReadFile(s / "out/0012EE00.png"), "old");
                // Byte 0 of a PNG signature is 0x89, so the letters start at byte 1.
                EXPECT_EQ(test::ReadFile(s / "out/0012F2A0.png").substr(1, 3), "PNG");
            } },
        { "ScanRefusesAFifoAsInput", [](const Stage& s) { s.fifo("in.bin"); },
            { "scan", "$/in.bin", "--kind", "gif", "-o", "$/out" }, 1, "Can't read\n$/in.bin\n", {} },
        { "ScanRefusesAFolderAsInput", [](const Stage& s) { s.folder("in.bin"); },
            { "scan", "$/in.bin", "--kind", "gif", "-o", "$/out" }, 1, "Can't read\n$/in.bin\n", {} },
        { "ConvertRefusesAFifoAsInput", [](const Stage& s) { s.fifo("in.png"); },
            { "convert", "$/in.png", "$/out.bmp" }, 1, "Can't read\n$/in.png\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ExtractVkpRefusesAFifoAsInput", [](const Stage& s) { s.fifo("in.vkp"); },
            { "extract-vkp", "$/in.vkp", "-o", "$/out" }, 1, "Can't read\n$/in.vkp\n", {} },
        { "ExtractGpnRefusesAFifoAsInput", [](const Stage& s) { s.fifo("in.gpn"); },
            { "extract-gpn", "$/in.gpn", "-o", "$/out" }, 1, "Can't read\n$/in.gpn\n", {} },
        { "PatchRefusesAFifoAsReplacement",
            [](const Stage& s) {
                s.demo("demo.bin");
                s.fifo("new.gpf2");
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace", "1=$/new.gpf2" }, 1, "Can't read\n$/new.gpf2\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "PatchRefusesAFifoAsChangedPng",
            [](const Stage& s) {
                s.demo("demo.bin");
                // The name is the one scan gives this PNG, so the command has a picture to change
                // and fails on the FIFO, not on the name.
                s.fifo("0012EE00.png");
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--change-png", "$/0012EE00.png" }, 1,
            "Can't read\n$/0012EE00.png\n", [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "RebuildPitRefusesAMissingSourceFolder", [](const Stage& s) { s.demo("demo.bin"); },
            { "rebuild-pit", "$/demo.bin", "--from", "$/missing", "-o", "$/out" }, 1, "File not found!\n$/missing\n",
            [](const Stage& s) { EXPECT_TRUE(std::filesystem::is_empty(s / "out")); } },
        { "PatchRefusesAMissingReplacementFolder", [](const Stage& s) { s.demo("demo.bin"); },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace-dir", "$/missing" }, 1, "File not found!\n$/missing\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "ConvertRefusesAGpfShorterThanItsHeader",
            [](const Stage& s) { test::WriteFile(s / "short.gpf2", Bytes(20, '\x10')); },
            { "convert", "$/short.gpf2", "$/out.bmp" }, 1, "Unknown file format\nerror was occupated\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ConvertRefusesAGpf2ShorterThanItsHeader",
            [](const Stage& s) { WriteCut(s, "cut.gpf2", Gpf(0x88, true), 26); },
            { "convert", "$/cut.gpf2", "$/out.bmp" }, 1, "The file is cut short\n$/cut.gpf2\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ConvertRefusesAGpf2OfItsHeaderAlone", [](const Stage& s) { WriteCut(s, "cut.gpf2", Gpf(0x88, true), 32); },
            { "convert", "$/cut.gpf2", "$/out.bmp" }, 1, "The file is cut short\n$/cut.gpf2\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ConvertRefusesACompressedGpfCutInItsData",
            [](const Stage& s) { WriteCut(s, "cut.gpf", Gpf(0x88, false), 32 + 40); },
            { "convert", "$/cut.gpf", "$/out.png" }, 1, "The file is cut short\n$/cut.gpf\n",
            [](const Stage& s) { Absent(s, "out.png"); } },
        { "ConvertRefusesAnUncompressedGpf2CutByOneByte",
            [](const Stage& s) { WriteCut(s, "cut.gpf2", Gpf(0x08, true), 32 + 71); },
            { "convert", "$/cut.gpf2", "$/out.bmp" }, 1, "The file is cut short\n$/cut.gpf2\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ConvertTakesAGpf2WithoutItsPadding",
            [](const Stage& s) { WriteCut(s, "whole.gpf2", Gpf(0x08, true), 32 + 72); },
            { "convert", "$/whole.gpf2", "$/out.bmp" }, 0, "",
            [](const Stage& s) { EXPECT_EQ(test::ReadFile(s / "out.bmp").substr(0, 2), "BM"); } },
        { "PatchRefusesAReplacementCutShort",
            [](const Stage& s) {
                s.demo("demo.bin");
                // 32 bytes of header and 40 of the 73 data bytes: the header is whole and its size
                // believable, so the shortage shows in the compressed data.
                WriteCut(s, "new.gpf2", Gpf(0x88, true), 32 + 40);
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace", "1=$/new.gpf2" }, 1,
            "The file is cut short\n$/new.gpf2\n", [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "PatchRefusesAReplacementFolderFileCutShort",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "new");
                // The header alone, without a single data byte. The name 0001 assigns the file to
                // row 1, so it can't be ignored as unrelated.
                WriteCut(s, "new/0001.gpf2", Gpf(0x88, true), 32);
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace-dir", "$/new" }, 1,
            "The file is cut short\n$/new/0001.gpf2\n", [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "RebuildPitRefusesASourceCutShort",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "from");
                // The source is cut in its data. The output folder may be created but must stay
                // empty, so no partial result is left.
                WriteCut(s, "from/0001.gpf", Gpf(0x88, false), 32 + 40);
            },
            { "rebuild-pit", "$/demo.bin", "--from", "$/from", "-o", "$/out" }, 1,
            "The file is cut short\n$/from/0001.gpf\n",
            [](const Stage& s) { EXPECT_TRUE(std::filesystem::is_empty(s / "out")); } },
        { "PatchStopsAtAFifoNamedLikeAReplacement",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "new");
                // Taking only regular files from the folder would pass over this name in silence
                // and leave row 1 unreplaced. The command must stop and name it.
                s.fifo("new/0001.gpf2");
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace-dir", "$/new" }, 1, "Can't read\n$/new/0001.gpf2\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "PatchStopsAtAFolderNamedLikeAReplacement",
            [](const Stage& s) {
                s.demo("demo.bin");
                // The same rule for a folder: a name that matches a row is an error when it can't
                // be read as a file.
                s.folder("new/0002.bmp");
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace-dir", "$/new" }, 1, "Can't read\n$/new/0002.bmp\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "PatchStopsAtADeviceNamedLikeAReplacement",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "new");
                // /dev/zero never reaches an end, so reading it whole would use up the memory. The
                // link is made directly because Stage::link places its targets inside the case's
                // folder.
                std::filesystem::create_symlink("/dev/zero", s / "new/0001.png");
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace-dir", "$/new" }, 1, "Can't read\n$/new/0001.png\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "RebuildPitStopsAtAFifoNamedLikeASource",
            [](const Stage& s) {
                s.demo("demo.bin");
                std::filesystem::create_directories(s / "from");
                // Row 0 has a FIFO as its source, so the rebuild must fail before it writes an
                // output.
                s.fifo("from/0000.gpf2");
            },
            { "rebuild-pit", "$/demo.bin", "--from", "$/from", "-o", "$/out" }, 1, "Can't read\n$/from/0000.gpf2\n",
            [](const Stage& s) { EXPECT_TRUE(std::filesystem::is_empty(s / "out")); } },
        { "ConvertRefusesABitmapCutShort",
            [](const Stage& s) {
                const Bytes bmp = test::BuildBmp(24, 4, 3, std::vector<test::Rgba>(12, { 10, 20, 30, 255 }));
                // The last five bytes are missing from the 36 bytes of pixels, while the header
                // still claims the full size. The picture must be refused, not filled in.
                test::WriteFile(s / "cut.bmp", bmp.substr(0, bmp.size() - 5));
            },
            { "convert", "$/cut.bmp", "$/out.png" }, 1, "Unknown file format!\n$/cut.bmp\n",
            [](const Stage& s) { Absent(s, "out.png"); } },
        { "ConvertRefusesAGifWithoutPixels",
            [](const Stage& s) {
                // The screen is 0 x 0 and there is no frame, though the signature and the colour
                // table are in order.
                test::WriteFile(
                    s / "empty.gif", test::BuildGif("89a", 0, 0, { { 0, 0, 0, 255 }, { 255, 255, 255, 255 } }, {}));
            },
            { "convert", "$/empty.gif", "$/out.bmp" }, 1, "Unknown file format!\n$/empty.gif\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "ConvertRefusesAJpegLargerThanTheFalseFrameAfterItsEnd",
            [](const Stage& s) { test::WriteFile(s / "in.jpg", JpegOf(300, 300) + JpegFrameHeader(16, 16)); },
            { "convert", "$/in.jpg", "$/out.bmp" }, 1, "The picture is too large!\n",
            [](const Stage& s) { Absent(s, "out.bmp"); } },
        { "PatchRefusesAReplacementPngOfTwoHeadersAtTheFirst",
            [](const Stage& s) {
                s.demo("demo.bin");
                // The message must come from the first header, 8192 x 8192. Its two lines about
                // the zlib stream are printed before the refusal.
                test::WriteFile(s / "new.png", PngOfTwoHeaders());
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace", "1=$/new.png" }, 1,
            "deflate compression method\nwith a window size 32K\nThe picture is too large!\n",
            [](const Stage& s) { Absent(s, "p.vkp"); } },
        { "ConvertRefusesATypeCodeWithASign", [](const Stage& s) { s.picture("in.bmp"); },
            { "convert", "$/in.bmp", "$/out.gpf", "--type", "0x-7" }, 2, {},
            [](const Stage& s) { Absent(s, "out.gpf"); } },
        { "WithoutATemporaryFolderOnlyTheCommandsThatNeedOneStop",
            [](const Stage& s) {
                s.demo("demo.bin");
                // A sound replacement, so that the only thing that can fail is the temporary
                // folder. The expected message names 0001.gpf2 below it, after the row being
                // replaced.
                test::WriteFile(s / "new.gpf2", test::GpfFile(test::DrawnPicture(6, 6, 1), 0x88, true));
            },
            { "patch", "$/demo.bin", "-o", "$/p.vkp", "--replace", "1=$/new.gpf2" }, 1,
            "Can't write\n" + OwnBase() + "/0001.gpf2\n", [](const Stage& s) { Absent(s, "p.vkp"); },
            kNoTemporaryFolder },
        { "WithoutATemporaryFolderInfoStillWorks", [](const Stage& s) { s.demo("demo.bin"); }, { "list", "$/demo.bin" },
            0, "", {}, kNoTemporaryFolder },
    };
}

class HostileCases : public ::testing::TestWithParam<HostileCase> { };

TEST_P(HostileCases, EndWithTheirMessageAndLeaveTheFilesAsExpected)
{
    const HostileCase& c = GetParam();
    Stage stage;
    // The files must be in place before the program starts, and the Stage must outlive the checks
    // at the end.
    c.setup(stage);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(stage.text(argument));
    // The built program runs with the case's environment, so the exit code and both streams are
    // those a shell would see.
    const test::CliRun run
        = test::RunCliProgram(std::string(PICTAVO_BIN_DIR) + "/pictavo-cli", arguments, c.environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    // For wrong usage only the exit code and the files are checked, which leaves the wording of
    // the usage text free to change.
    if (c.exitCode != 2) {
        EXPECT_EQ(run.err, stage.text(c.err));
    }
    // Not given means not compared, while an empty string demands that nothing was printed. Unlike
    // the error text, this one is not expanded.
    if (c.out) {
        EXPECT_EQ(run.out, *c.out);
    }
    if (c.check)
        c.check(stage);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cli, HostileCases, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// Names that are no UTF-8 stay the bytes they are: the program in a folder
// named so still finds its language files, and such a file opens.
struct ByteNameCase {
    const char* name;
    std::string languageFile; // Partial.lng beside the program; empty: none
    std::vector<std::string> arguments; // "$" stands for the case's folder
    int exitCode;
    // This text has its "$" expanded before the comparison, whereas out is compared as it stands.
    std::string err;
    std::string out;
};

class ByteNames : public ::testing::TestWithParam<ByteNameCase> { };

TEST_P(ByteNames, KeepTheirBytesFromTheCommandLineToTheFileSystem)
{
    const ByteNameCase& c = GetParam();
    Stage stage;
    // The byte FF never occurs in UTF-8. A conversion to text and back would change it, and the
    // path would then name another folder.
    const std::filesystem::path bin = stage / "pf\xff" / "bin";
    std::filesystem::create_directories(bin);
    // The program is copied because it looks for its language files beside itself. Run from its
    // usual place, it would not meet the odd folder name.
    std::filesystem::copy_file(std::filesystem::path(PICTAVO_BIN_DIR) / "pictavo-cli", bin / "pictavo-cli");
    std::filesystem::copy_file(std::filesystem::path(PICTAVO_BIN_DIR) / "English.lng", bin / "English.lng");
    if (!c.languageFile.empty())
        test::WriteFile(bin / "Partial.lng", c.languageFile);
    // Written for each case, though only AFileNamedInOtherBytes opens it.
    test::WriteFile(stage / "x\xff\xfe.gpf2", Gpf(0x88, true));
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(stage.text(argument));
    const test::CliRun run = test::RunCliBytes(PathText(bin / "pictavo-cli"), arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err, stage.text(c.err));
    EXPECT_EQ(run.out, c.out);
}

// With str_fnExi in Partial.lng, the message becomes "Datei fehlt!"; the exclamation mark comes
// from the program, not the file. With only str_LarPic there, the missing key falls back to
// English.
INSTANTIATE_TEST_SUITE_P(Cli, ByteNames,
    ::testing::Values(ByteNameCase { "TheEnglishFileBesideTheProgram", "", { "convert", "$/missing.gpf2", "$/out.bmp" },
                          1, "File not found!\n$/missing.gpf2\n", "" },
        ByteNameCase { "TheLanguageNamedOnTheCommandLine", "str_fnExi=Datei fehlt\r\n",
            { "convert", "$/missing.gpf2", "$/out.bmp", "--language", "Partial" }, 1, "Datei fehlt!\n$/missing.gpf2\n",
            "" },
        ByteNameCase { "EnglishForTheKeysALanguageFileLacks", "str_LarPic=Zu gross\r\n",
            { "convert", "$/missing.gpf2", "$/out.bmp", "--language", "Partial" }, 1,
            "File not found!\n$/missing.gpf2\n", "" },
        ByteNameCase { "AFileNamedInOtherBytes", "", { "convert", "$/x\xff\xfe.gpf2", "$/out\xff.bmp" }, 0, "",
            "0 :: 6 x 6 :: 16bit :: compressed :: 73 bytes\n" }),
    [](const ::testing::TestParamInfo<ByteNameCase>& info) { return std::string(info.param.name); });

// Pictures of at most 1 MB that declare sizes far beyond what the program
// takes; each must be refused before its pixels cost any memory.
// A 200 x 200 screen holding a 65535 x 65535 frame with 900 KB of codes.
Bytes GifOfAHugeFrame()
{
    Bytes file = Bytes("GIF89a") + LittleEndianBytes(200, 2) + LittleEndianBytes(200, 2);
    // 80 announces a global table of two colours. Two zero bytes for background and aspect follow,
    // then black and white.
    file += Bytes("\x80") + Bytes(2, '\0') + Bytes(3, '\0') + Bytes(3, '\xFF'); // two colours
    // The comma opens a frame at position 0, 0. Its size goes far beyond the 200 x 200 screen, so
    // checking the screen size alone would miss it.
    file += Bytes(",") + Bytes(4, '\0') + LittleEndianBytes(65535, 2) + LittleEndianBytes(65535, 2);
    file += Bytes(1, '\0') + "\x02"; // no local colours, 2-bit codes
    // Each block is a length byte and 255 zeros, so 3600 blocks make 921600 bytes, just within the
    // 1 MB that the test allows.
    for (int block = 0; block < 3600; ++block)
        file += Bytes("\xFF") + Bytes(255, '\0');
    // The zero length ends the blocks and the semicolon ends the file, so nothing but the size is
    // out of order.
    return file + Bytes(1, '\0') + ";";
}

// A real 16 x 16 JPEG whose frame header, made an extended one, says
// 5000 x 5000.
Bytes JpegOfAHugeExtendedFrame()
{
    Bytes file = JpegOf(16, 16);
    const std::size_t frame = file.find("\xFF\xC0");
    EXPECT_NE(frame, Bytes::npos);
    // C1 marks an extended sequential frame instead of a baseline one. A size check that knows
    // only C0 would not find this header.
    file.replace(frame + 1, 1, "\xC1");
    // From the marker on, two bytes of marker, two of length and one of precision come first, so
    // height and width take the four bytes from offset 5.
    file.replace(frame + 5, 4, Big16(5000) + Big16(5000));
    return file;
}

// An 8-bit run-length coded bitmap of 30000 x 30000 with a few codes.
Bytes BmpOfAHugeSize()
{
    Bytes file = test::BuildBmp(8, 2, 2, std::vector<test::Rgba>(4));
    // Width and height are four bytes each, at offsets 18 and 22 of a BMP, low byte first. One
    // replacement covers both.
    file.replace(18, 8, LittleEndianBytes(30000, 4) + LittleEndianBytes(30000, 4));
    // Offset 30 holds the compression, where 1 means run-length coding with 8 bits. In that form a
    // short file can stand for a large picture, so its length alone proves nothing.
    file.replace(30, 4, LittleEndianBytes(1, 4));
    return file;
}

struct BombCase {
    const char* name;
    // The ending matters, as convert picks the format by it. The cases can share a name because
    // each runs in a folder of its own.
    const char* file;
    std::function<Bytes()> build;
    std::string err = "The picture is too large!\n";
};

// The chunk walk's notes on the zlib stream come before the refusal.
const std::string kPngRefusal = "deflate compression method\nwith a window size 32K\nThe picture is too large!\n";

class Bombs : public ::testing::TestWithParam<BombCase> { };

TEST_P(Bombs, AreRefusedAtTheirHeaderWithinLittleMemory)
{
    // 64 MB is far below the cost of decoding: 30000 x 30000 pixels take 900 MB at one byte each.
    // Passing therefore means that the refusal came before the pixels were allocated.
    constexpr long kPeakLimitKilobytes = 64 * 1024;
    const BombCase& c = GetParam();
    const test::TempDir dir;
    const Bytes bomb = c.build();
    // Keeps the inputs small, so that a high peak can't be put down to reading the file. A larger
    // one ends the test before the program runs.
    ASSERT_LE(bomb.size(), 1024u * 1024u);
    test::WriteFile(dir / c.file, bomb);
    const test::CliRun run = test::RunCliBytes(std::string(PICTAVO_BIN_DIR) + "/pictavo-cli",
        { "convert", PathText(dir / c.file), PathText(dir / "out.bmp") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bmp"));
    EXPECT_GT(run.peakKilobytes, 0); // measured at all
    EXPECT_LT(run.peakKilobytes, kPeakLimitKilobytes);
    // Puts the measured peak into GoogleTest's report, so a slow rise can be seen before it
    // reaches the limit.
    RecordProperty("peakKilobytes", std::to_string(run.peakKilobytes));
}

INSTANTIATE_TEST_SUITE_P(Cli, Bombs,
    ::testing::Values(BombCase { "PngOfTwoHeaders", "bomb.png", PngOfTwoHeaders, kPngRefusal },
        BombCase { "PngOfAHugeHeader", "bomb.png",
            [] {
                // 16-bit channels with colour type 6 mean 8 bytes a pixel, or 7.2 GB for the whole
                // picture. The data unpack to just 1000 bytes, so the header alone has to cause
                // the refusal.
                return test::PngSignature() + test::PngChunk("IHDR", test::IhdrData(30000, 30000, 16, 6))
                    + test::PngChunk("IDAT", Zlib(Bytes(1000, '\0'))) + test::PngChunk("IEND", {});
            },
            kPngRefusal },
        BombCase { "GifOfAHugeFrame", "bomb.gif", GifOfAHugeFrame },
        BombCase { "JpegOfAHugeExtendedFrame", "bomb.jpg", JpegOfAHugeExtendedFrame },
        BombCase { "BmpOfAHugeSize", "bomb.bmp", BmpOfAHugeSize }),
    [](const ::testing::TestParamInfo<BombCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace pictavo
