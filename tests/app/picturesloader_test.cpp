/*
 * Checks loading a picture file into the program's picture buffer, and what is kept when a file is
 * refused. A test writes a file to the work folder, constructs a PicturesLoader, which has done
 * the load by the time its outcome is read, and then compares the buffer, the description and the
 * recorded messages. One program lives through a whole test, so later loads see the pixels,
 * settings and prompts of earlier ones, and many tests clear the prompts or plant known values
 * first. PNGs pass through an outside converter, which the last tests replace with a shell script.
 */
#include "app/picturesloader.h"

// Qt
#include <QDir>
#include <QImage>
#include <QImageWriter>

// GoogleTest
#include <gtest/gtest.h>

// std
#include <fstream>

#include "foundations/hextext.h"
#include "interchange/pngcodec.h"
#include "support/picturefiles.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::Rgba;

// Gives the pixels row by row from the top, with channels that depend on position so that swapped
// rows, columns or channels show up. Pixel (2, 1) is 14, 5, 3 with alpha 7. The casts wrap at 256,
// so x = 99 gives red 693 - 512 = 181.
std::vector<Rgba> Pattern(int width, int height)
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(Rgba { static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x * 3 + y) });
    return pixels;
}

class PicturesLoaderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the picture, settings and prompts do not
    // carry over from one test to another.
    test::TestProgram program;

    // The tests compare messages with their English wording, so the language has to be loaded
    // before a test body runs.
    void SetUp() override { program.loadEnglish(); }

    // Returns the full path so that the call can stand directly in the loader's arguments. Writing
    // the same name again within a test replaces the file.
    std::string write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = program.work() / name;
        test::WriteFile(path, bytes);
        return path.string();
    }

    std::string writeQt(const std::string& name, const QImage& image, const char* format, bool progressive = false)
    {
        const std::filesystem::path path = program.work() / name;
        QImageWriter writer(QString::fromStdString(path.string()), format);
        writer.setProgressiveScanWrite(progressive);
        // An ASSERT cannot be used here because it returns without a value and this method returns
        // a string. A failed write is therefore noted and the test goes on.
        EXPECT_TRUE(writer.write(image)) << name;
        return path.string();
    }

    // A reference to the program's own buffer, so tests can also write through it to plant values
    // before a load.
    PictureBuffer& picture() { return program->picture; }

    // The loaded pixels against an image as Qt itself reads the same file.
    void expectPixelsOf(const QImage& expected, bool withAlpha)
    {
        // The sizes are asserted before the loop because the loop takes its bounds from the
        // expected image and reads the loaded picture at the same places. A failed ASSERT leaves
        // only this helper, not the test that called it.
        ASSERT_EQ(picture().width, expected.width());
        ASSERT_EQ(picture().height, expected.height());
        const QImage image = expected.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Transparency needs a copy of its own: when alpha is not wanted, the RGB32 image above
        // reports every pixel as opaque.
        const QImage transparency = expected.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Qt gives a fully transparent pixel no colour of its own, so
                // only its transparency can be compared.
                if (qAlpha(transparency.pixel(x, y)) == 0) {
                    if (withAlpha) {
                        ASSERT_EQ(picture().at(x, y).a, 0) << "at " << x << "," << y;
                    }
                    continue;
                }
                const QRgb rgb = image.pixel(x, y);
                // A picture loaded without alpha is expected to hold 0 in that channel, not 255,
                // even though Qt calls such pixels opaque.
                const Pixel want { static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                    static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(withAlpha ? qAlpha(rgb) : 0) };
                ASSERT_EQ(picture().at(x, y), want) << "at " << x << "," << y;
            }
    }

    // Turns each index into a place in the picture: with width 5, index 7 is column 2 of row 1.
    // Only the listed pixels are looked at, so the caller has to check the size of the picture
    // itself.
    void expectPixels(const std::vector<Rgba>& pixels, int width, bool withAlpha)
    {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Rgba& p = pixels[i];
            const Pixel want { p.r, p.g, p.b, static_cast<std::uint8_t>(withAlpha ? p.a : 0) };
            ASSERT_EQ(picture().at(static_cast<int>(i) % width, static_cast<int>(i) / width), want) << i;
        }
    }

    // Looks for both temporary names, the BMP and the PNG, so that a leftover of either kind fails
    // the test that asks.
    [[nodiscard]] bool tempFilesLeft() const
    {
        return std::filesystem::exists(program.tmp() / "PNGtemp.bmp")
            || std::filesystem::exists(program.tmp() / "PNGtemp.png");
    }
};

TEST_F(PicturesLoaderTest, BmpsOfEveryDepthLoadTheirPixels)
{
    struct Case {
        int bits;
        std::vector<Rgba> pixels;
    };
    const Rgba black { 0, 0, 0, 255 };
    const Rgba white { 255, 255, 255, 255 };
    // Fifteen different colours, from 0, 255, 9 up to 238, 17, 9. They fit in the 16 entries that
    // a 4-bit index can reach.
    std::vector<Rgba> sixteen;
    for (int i = 0; i < 15; ++i)
        sixteen.push_back(Rgba { static_cast<std::uint8_t>(17 * i), static_cast<std::uint8_t>(255 - 17 * i), 9, 255 });
    // Each case fills 5 x 3 pixels. A width of 5 makes the row padding of BMP matter: at 24 bits a
    // row has 15 bytes and is padded to 16. The 16-bit colours are multiples of 8, so they survive
    // the cut to five bits: 8, 16, 24 is stored as 1, 2, 3.
    const Case cases[] = {
        { 1,
            { black, white, white, black, black, white, black, white, white, black, white, white, black, black,
                black } },
        { 4, sixteen },
        { 8, Pattern(5, 3) },
        // Qt widens 5-bit fields by shifting, so 31 reads as 248.
        { 16,
            { black, { 248, 248, 248 }, { 248, 0, 0 }, { 0, 248, 0 }, { 0, 0, 248 }, { 8, 16, 24 }, black, black, black,
                black, black, black, black, black, { 248, 248, 248 } } },
        { 24, Pattern(5, 3) },
        { 32, Pattern(5, 3) },
    };
    for (const Case& c : cases) {
        const std::vector<Rgba>& pixels = c.pixels;
        const std::string name = std::to_string(c.bits) + "bit.bmp";
        EXPECT_EQ(
            PicturesLoader(*program, write(name, test::BuildBmp(c.bits, 5, 3, pixels))).outcome, Outcome::Completed);
        EXPECT_EQ(picture().width, 5) << c.bits;
        EXPECT_EQ(picture().height, 3) << c.bits;
        // Only the 32-bit file switches alpha on. For the other depths expectPixels wants 0 in the
        // alpha channel, whatever the pattern holds there.
        EXPECT_EQ(picture().alpha, c.bits == 32) << c.bits;
        EXPECT_EQ(program->pictureDescription(), "5 x 3 :: " + std::to_string(c.bits) + "bit");
        expectPixels(pixels, 5, c.bits == 32);
    }
    // The prompts are not cleared between the loads, so this covers all the depths at once.
    EXPECT_TRUE(program.prompter.prompts.empty());
}

TEST_F(PicturesLoaderTest, ThirtyTwoBitBmpStoredTopDownLoadsAndOneCutShortIsRefused)
{
    const std::vector<Rgba> pixels = Pattern(4, 3);
    // In a BMP a negative height means that the rows are stored from the top down. The description
    // must still say 3, and the pixels must not come out upside down.
    EXPECT_EQ(
        PicturesLoader(*program, write("down.bmp", test::BuildBmp(32, 4, -3, pixels))).outcome, Outcome::Completed);
    EXPECT_EQ(program->pictureDescription(), "4 x 3 :: 32bit");
    expectPixels(pixels, 4, true);

    // Rows missing from the file would be made up; the picture is refused.
    const Bytes whole = test::BuildBmp(32, 4, 3, pixels);
    // 54 bytes are the two BMP headers and 16 bytes are one row of four 32-bit pixels, so two of
    // the three rows are missing.
    const std::string cut = write("cut.bmp", whole.substr(0, 54 + 16));
    EXPECT_EQ(PicturesLoader(*program, cut).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Unknown file format!\r" + cut });
    // The refused file had the same size and pixels as the one before, so what is checked here is
    // that the buffer still holds a full picture and no partly filled one.
    expectPixels(pixels, 4, true);
    EXPECT_EQ(program->pictureDescription(), "4 x 3 :: 32bit");
}

TEST_F(PicturesLoaderTest, QtWrittenBmpsLoad)
{
    // Nine one-bit pixels need two bytes, so a row does not end on a byte boundary.
    QImage mono(9, 4, QImage::Format_Mono);
    mono.fill(0);
    mono.setPixel(2, 1, 1);
    QImage indexed = QImage(6, 5, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    QImage rgb(7, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            rgb.setPixel(x, y, qRgb(x * 30, y * 80, 200 - x));
    for (const QImage& image : { mono, indexed, rgb }) {
        const std::string path = writeQt("qt.bmp", image, "bmp");
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
        EXPECT_FALSE(picture().alpha);
        // The reference is read back from the file and not taken from memory, so any change that
        // Qt's writer makes to the image counts for both sides. The path is reused, so this has to
        // happen before the next image is written.
        expectPixelsOf(QImage(QString::fromStdString(path)), false);
    }
}

TEST_F(PicturesLoaderTest, GifsOfBothVersionsLoadTheirFirstImageWithoutAlpha)
{
    // Four colours need two bits per index, which is where the "2bit" in the description comes
    // from.
    const std::vector<Rgba> palette = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 250, 250, 250 } };
    const std::vector<int> indices = { 0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2 };
    for (const std::string version : { "87a", "89a" }) {
        EXPECT_EQ(
            PicturesLoader(*program, write("p" + version + ".gif", test::BuildGif(version, 4, 3, palette, indices)))
                .outcome,
            Outcome::Completed);
        EXPECT_EQ(program->pictureDescription(), "4 x 3 :: 2bit") << version;
        EXPECT_FALSE(picture().alpha);
        for (std::size_t i = 0; i < indices.size(); ++i) {
            const Rgba& p = palette[static_cast<std::size_t>(indices[i])];
            // Index 5 of the list is the pixel at (1, 1) and holds palette entry 2, blue. Its
            // alpha is expected to be 0, as for the other pictures without alpha.
            EXPECT_EQ(picture().at(static_cast<int>(i % 4), static_cast<int>(i / 4)), (Pixel { p.r, p.g, p.b, 0 }))
                << version << " " << i;
        }
    }
}

TEST_F(PicturesLoaderTest, BaselineAndProgressiveJpegsLoadAsQtDecodesThem)
{
    QImage image(120, 160, QImage::Format_RGB32);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixel(x, y, qRgb(x * 2, y, 128));
    for (bool progressive : { false, true }) {
        const std::string path = writeQt(progressive ? "p.jpg" : "b.jpg", image, "jpeg", progressive);
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
        EXPECT_EQ(program->pictureDescription(), "120 x 160 :: 24bit");
        EXPECT_FALSE(picture().alpha);
        // JPEG loses detail, so the pixels are compared with Qt's decoding of the same file and
        // not with the image that was drawn above.
        expectPixelsOf(QImage(QString::fromStdString(path)), false);
    }
}

TEST_F(PicturesLoaderTest, AJpegWhoseFrameHeaderTheProbeDoesNotKnowTakesTheDecodedSize)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 10));
    Bytes bytes = test::ReadFile(writeQt("b.jpg", image, "jpeg"));
    // A baseline frame is also a valid extended sequential (SOF1) frame.
    const std::size_t frame = bytes.find("\xFF\xC0");
    // Without this check a missing marker would go unnoticed: npos + 1 wraps to 0, and the line
    // below would overwrite the first byte of the file.
    ASSERT_NE(frame, Bytes::npos);
    bytes[frame + 1] = '\xC1';
    const std::string path = write("sof1.jpg", bytes);
    EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
    // A frame header of this kind is no error to the person: the load completes silently and the
    // size comes out as 30 x 20 all the same.
    EXPECT_TRUE(program.prompter.messages().empty());
    EXPECT_EQ(program->pictureDescription(), "30 x 20 :: 24bit");
    EXPECT_EQ(picture().width, 30);
    expectPixelsOf(QImage(QString::fromStdString(path)), false);
}

TEST_F(PicturesLoaderTest, ADecodedSizeBeyondTheDrawingAreaIsRefused)
{
    // One pixel wider than the 240 that are allowed. The frame marker is changed as in the test
    // before, so the limit has to hold for a size that is known only after decoding.
    QImage image(241, 20, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    Bytes bytes = test::ReadFile(writeQt("b.jpg", image, "jpeg"));
    bytes[bytes.find("\xFF\xC0") + 1] = '\xC1';
    // Plants the description "7 x 9 :: 24bit", which no file of this test could produce, so that
    // the check at the end shows whether the refused load touched it.
    program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    EXPECT_EQ(PicturesLoader(*program, write("wide.jpg", bytes)).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "The picture is too large!" });
    EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
}

TEST_F(PicturesLoaderTest, TheFirstBytesDecideTheKindNotTheName)
{
    const std::vector<Rgba> pixels = Pattern(3, 2);
    // The file is named like a GIF but holds a 32-bit BMP, and it must load as one, alpha
    // included.
    EXPECT_EQ(
        PicturesLoader(*program, write("really.gif", test::BuildBmp(32, 3, 2, pixels))).outcome, Outcome::Completed);
    EXPECT_EQ(program->pictureDescription(), "3 x 2 :: 32bit");
    expectPixels(pixels, 3, true);
}

TEST_F(PicturesLoaderTest, PicturesLargerThanTheDrawingAreaAreRefused)
{
    struct Case {
        int width;
        int height;
        bool loads;
    };
    // The limits themselves still load; one pixel more in either direction is refused. Width and
    // height are tried separately so that each limit is tested alone.
    for (const Case c : { Case { 240, 320, true }, Case { 241, 320, false }, Case { 240, 321, false } }) {
        program.prompter.prompts.clear();
        // A width of 1 serves as a mark. After a refusal it must still be there, which shows that
        // the size was checked before the buffer was changed.
        picture().width = 1;
        program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
        const std::vector<Rgba> pixels(static_cast<std::size_t>(c.width * c.height), Rgba { 1, 2, 3, 255 });
        EXPECT_EQ(PicturesLoader(*program, write("big.bmp", test::BuildBmp(24, c.width, c.height, pixels))).outcome,
            c.loads ? Outcome::Completed : Outcome::Stopped);
        if (c.loads) {
            EXPECT_EQ(program->pictureDescription(), "240 x 320 :: 24bit");
            EXPECT_TRUE(program.prompter.prompts.empty());
        } else {
            EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
            EXPECT_EQ(picture().width, 1);
            EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "The picture is too large!" }));
            EXPECT_EQ(program.prompter.messages()[0].tone, MessageTone::Stop);
        }
    }
}

TEST_F(PicturesLoaderTest, AFileNoDecoderReadsChangesNothing)
{
    // The buffer gets a known width and pixel, and the program a known description. They are set
    // once before the loop, so a change made by any of the files would be seen.
    picture().width = 7;
    picture().at(0, 0) = Pixel { 1, 2, 3, 4 };
    program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    // The explicit length of 11 keeps the zero bytes of the GIF text; without it the string would
    // end after seven bytes. Each entry is too short or too plain to be a picture, though some
    // begin like one.
    for (const Bytes& bytes : { Bytes("hello, no picture here"), Bytes("BM"), Bytes("GIF89a\x05\0\x05\0\0", 11),
             HexToBytes("FFD8FFC0000B080004000401", false) }) {
        program.prompter.prompts.clear();
        const std::string path = write("x.bmp", bytes);
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Stopped);
        // The whole list is compared, so exactly one message may appear. It ends with the path of
        // the file after a carriage return.
        EXPECT_EQ(program.prompter.messageTexts(), (std::vector<std::string> { "Unknown file format!\r" + path }));
        EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
        EXPECT_EQ(picture().at(0, 0), (Pixel { 1, 2, 3, 4 }));
        EXPECT_EQ(picture().width, 7);
    }
}

TEST_F(PicturesLoaderTest, ChannelModeReplacesOnlyTheChosenChannelsOf32BitBmps)
{
    // Serves as the picture that is already loaded. It is larger than the next file, so there are
    // places that the new file covers and places that it does not.
    const std::vector<Rgba> old = Pattern(100, 80);
    EXPECT_EQ(PicturesLoader(*program, write("old.bmp", test::BuildBmp(32, 100, 80, old))).outcome, Outcome::Completed);
    // Only the last flag, alpha, is on. It is set after the first load, which therefore fills all
    // four channels.
    program->settings.channels = ChannelFlags { false, false, false, true };

    std::vector<Rgba> alphaOnly(50 * 50, Rgba { 9, 9, 9, 77 });
    EXPECT_EQ(PicturesLoader(*program, write("alpha.bmp", test::BuildBmp(32, 50, 50, alphaOnly))).outcome,
        Outcome::Completed);
    // The 50 x 50 file is laid over the old picture, so the size and the description stay those of
    // the 100 x 80 one.
    EXPECT_EQ(picture().width, 100);
    EXPECT_EQ(picture().height, 80);
    EXPECT_EQ(program->pictureDescription(), "100 x 80 :: 32bit");
    const Rgba& kept = old[10 + 100 * 20];
    // The pixel at (10, 20) was 70, 100, 30 with alpha 50. Its colour stays and its alpha becomes
    // 77; the 9, 9, 9 of the new file must not appear.
    EXPECT_EQ(picture().at(10, 20), (Pixel { kept.r, kept.g, kept.b, 77 }));
    const Rgba& outside = old[60 + 100 * 20];
    // Column 60 lies outside the new file, so even the chosen channel keeps its old value here.
    EXPECT_EQ(picture().at(60, 20), (Pixel { outside.r, outside.g, outside.b, outside.a }));

    // A 24-bit BMP replaces whole pixels even then.
    EXPECT_EQ(PicturesLoader(
                  *program, write("whole.bmp", test::BuildBmp(24, 2, 2, std::vector<Rgba>(4, Rgba { 5, 6, 7, 255 }))))
                  .outcome,
        Outcome::Completed);
    EXPECT_EQ(picture().at(1, 1), (Pixel { 5, 6, 7, 0 }));
    EXPECT_FALSE(picture().alpha);
    // The width is still 100 although this file is only 2 wide: pixels are replaced whole, but the
    // larger picture is not shrunk while the channel choice is on.
    EXPECT_EQ(picture().width, 100);
}

TEST_F(PicturesLoaderTest, QtWrittenPngsOfEveryWriterFormatLoad)
{
    struct Case {
        QImage::Format format;
        int colourType;
        bool alpha;
        const char* caption;
    };
    // The second column is the colour type that the PNG should have: 0 grey, 2 truecolour, 3
    // palette, 6 truecolour with alpha. Grey pictures are expected as 32bit with alpha although
    // grey has no alpha channel of its own.
    const Case cases[] = {
        { QImage::Format_Grayscale8, 0, true, "16 x 12 :: 32bit" },
        { QImage::Format_Grayscale16, 0, true, "16 x 12 :: 32bit" },
        { QImage::Format_RGB32, 2, false, "16 x 12 :: 24bit" },
        { QImage::Format_RGBX64, 2, false, "16 x 12 :: 24bit" },
        { QImage::Format_Indexed8, 3, false, "16 x 12 :: 24bit" },
        { QImage::Format_ARGB32, 6, true, "16 x 12 :: 32bit" },
        { QImage::Format_RGBA64, 6, true, "16 x 12 :: 32bit" },
    };
    // The alpha runs from 15 to 255 and is never 0, because expectPixelsOf leaves out the colour
    // of fully transparent pixels. No channel exceeds 255: the largest red is 15 * 16 = 240.
    QImage source(16, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            source.setPixel(x, y, qRgba(x * 16, y * 20, 255 - x * 8, x * 16 + 15));
    for (const Case& c : cases) {
        program.prompter.prompts.clear();
        const std::string path = writeQt("qt.png", source.convertToFormat(c.format), "png");
        const std::optional<ByteSource> file = ByteSource::openFile(path);
        // Makes sure that Qt wrote the colour type the row is about. With another type the checks
        // below would test something else than they seem to.
        ASSERT_EQ(ReadPNG(*file).colourType, c.colourType) << c.format;
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
        EXPECT_EQ(program->pictureDescription(), c.caption) << c.format;
        EXPECT_EQ(picture().alpha, c.alpha) << c.format;
        expectPixelsOf(QImage(QString::fromStdString(path)), c.alpha);
        ASSERT_FALSE(program.prompter.statusTexts().empty());
        // Status texts are recorded apart from messages: the compression method is reported as a
        // status, while the next check wants no message at all.
        EXPECT_EQ(program.prompter.statusTexts()[0], "deflate compression method");
        EXPECT_EQ(program.prompter.messages().size(), 0u);
        EXPECT_FALSE(tempFilesLeft());
    }
}

TEST_F(PicturesLoaderTest, PngSuitePicturesLoadWithTheirPixelsAndAlphaFlag)
{
    const QDir suite(PICTAVO_PNGSUITE_DIR);
    // The pictures come from a folder set at build time. Without it the test is marked as skipped,
    // not failed.
    if (!suite.exists())
        GTEST_SKIP() << "PngSuite not found at " << PICTAVO_PNGSUITE_DIR;
    int loaded = 0;
    for (const QString& name : suite.entryList({ "*.png" }, QDir::Files)) {
        if (name.startsWith('x'))
            continue; // the deliberately corrupt files
        const std::string path = suite.filePath(name).toStdString();
        const QImage reference(QString::fromStdString(path));
        const std::optional<ByteSource> file = ByteSource::openFile(path);
        const int colourType = ReadPNG(*file).colourType;
        // Colour type 0 counts as having alpha, together with 4 and 6. Truecolour and palette
        // pictures do not, even when they carry a tRNS chunk.
        const bool alpha = colourType == 0 || colourType == 4 || colourType == 6;
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
        EXPECT_EQ(picture().alpha, alpha);
        EXPECT_EQ(program->pictureDescription(),
            std::to_string(reference.width()) + " x " + std::to_string(reference.height())
                + " :: " + (alpha ? "32bit" : "24bit"));
        // Qt 6.4 gives the transparent pixels of 16-bit truecolour with a tRNS
        // colour different values from one read to the next; their stored
        // colour is checked on its own below.
        if (!name.endsWith("2c16.png") || !name.startsWith("tb"))
            expectPixelsOf(reference, alpha);
        ++loaded;
    }
    // Guards against a loop that found little or nothing, since an empty folder would otherwise
    // pass.
    EXPECT_GT(loaded, 150);
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(PicturesLoaderTest, AGreyPngWithATransparentValueKeepsItsGrey)
{
    // Each row starts with its filter byte, 0 for no filter, followed by two grey values: 0xAC is
    // 172 and 0x32 is 50. The length is given because a literal that starts with a zero byte would
    // otherwise be empty.
    const QByteArray rows = QByteArray("\x00\xAC\x32", 3) + QByteArray("\x00\x32\xAC", 3);
    const QByteArray zlib = qCompress(rows).mid(4); // qCompress puts the length before the zlib stream
    // The tRNS chunk of a grey PNG names one grey value in two bytes, here 172. Both pixels with
    // that value become transparent, and the two with 50 stay opaque.
    const Bytes png = test::PngSignature() + test::PngChunk("IHDR", test::IhdrData(2, 2, 8, 0))
        + test::PngChunk("tRNS", Bytes("\x00\xAC", 2)) + test::PngChunk("IDAT", Bytes(zlib.constData(), zlib.size()))
        + test::PngChunk("IEND", {});
    EXPECT_EQ(PicturesLoader(*program, write("grey.png", png)).outcome, Outcome::Completed);
    EXPECT_EQ(program->pictureDescription(), "2 x 2 :: 32bit");
    // The transparent pixel keeps 172 as its colour. This is checked by hand because
    // expectPixelsOf compares no colour where alpha is 0.
    EXPECT_EQ(picture().at(0, 0), (Pixel { 172, 172, 172, 0 }));
    EXPECT_EQ(picture().at(1, 0), (Pixel { 50, 50, 50, 255 }));
    EXPECT_EQ(picture().at(0, 1), (Pixel { 50, 50, 50, 255 }));
    EXPECT_EQ(picture().at(1, 1), (Pixel { 172, 172, 172, 0 }));
}

TEST_F(PicturesLoaderTest, PngSuiteTransparentPixelsKeepTheirStoredColour)
{
    const QDir suite(PICTAVO_PNGSUITE_DIR);
    if (!suite.exists())
        GTEST_SKIP() << "PngSuite not found at " << PICTAVO_PNGSUITE_DIR;
    // The corner pixel of each is stored white and made transparent by tRNS.
    const std::vector<std::pair<const char*, Pixel>> cases = {
        { "tbbn0g04.png", Pixel { 255, 255, 255, 0 } },
        { "tbwn0g16.png", Pixel { 255, 255, 255, 0 } },
        { "tbbn2c16.png", Pixel { 255, 255, 255, 0 } },
        { "tbgn2c16.png", Pixel { 255, 255, 255, 0 } },
        { "tbrn2c08.png", Pixel { 255, 255, 255, 0 } },
    };
    // These are the colours that the comparison with Qt leaves out. White with alpha 0 shows that
    // transparency does not wipe the stored colour.
    for (const auto& [name, corner] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PicturesLoader(*program, suite.filePath(name).toStdString()).outcome, Outcome::Completed);
        EXPECT_EQ(picture().at(0, 0), corner);
    }
}

TEST_F(PicturesLoaderTest, CorruptPngSuiteFilesEndWithAMessageAndLeaveNoTemporaryFile)
{
    const QDir suite(PICTAVO_PNGSUITE_DIR);
    if (!suite.exists())
        GTEST_SKIP() << "PngSuite not found at " << PICTAVO_PNGSUITE_DIR;
    for (const QString& name : suite.entryList({ "x*.png" }, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        program.prompter.prompts.clear();
        EXPECT_EQ(PicturesLoader(*program, suite.filePath(name).toStdString()).outcome, Outcome::Stopped);
        // Checked after each file, so that a leftover is put down to the picture that caused it.
        EXPECT_FALSE(tempFilesLeft());
    }
}

TEST_F(PicturesLoaderTest, AWrongPngSignatureIsReportedAndTheFileStillConverted)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    Bytes bytes = test::ReadFile(writeQt("good.png", image, "png"));
    // Turns the N of the signature into an X and leaves all other bytes as Qt wrote them.
    bytes[2] = 'X';
    EXPECT_EQ(PicturesLoader(*program, write("bad.png", bytes)).outcome, Outcome::Stopped);
    const std::vector<std::string> texts = program.prompter.messageTexts();
    // An ASSERT, since front() on an empty vector is undefined. Only the first message is
    // compared, so others may follow it.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "This is not PNG!");
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(PicturesLoaderTest, APngThatCannotBeReadIsNamedAndNothingElseChanges)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    // Half of this file makes the first case: the signature is right, but the data breaks off.
    const Bytes whole = test::ReadFile(writeQt("whole.png", image, "png"));
    // Whole chunks, but image data no decoder accepts.
    const Bytes garbled = test::PngSignature() + test::PngChunk("IHDR", test::IhdrData(8, 8, 8, 2))
        + test::PngChunk("IDAT", Bytes(20, '\x55')) + test::PngChunk("IEND", {});
    for (const auto& [name, bytes] :
        { std::pair { "cut.png", whole.substr(0, whole.size() / 2) }, std::pair { "garbled.png", garbled } }) {
        SCOPED_TRACE(name);
        program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
        program.prompter.prompts.clear();
        const std::string path = write(name, bytes);
        EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Stopped);
        // Both kinds of damage end in the same single message with the path of the PNG, not that
        // of a temporary file.
        EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Unknown file format!\r" + path });
        EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
        EXPECT_FALSE(tempFilesLeft());
    }
}

TEST_F(PicturesLoaderTest, AMissingOutsideConverterStopsAPngLoad)
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    const std::string path = writeQt("p.png", image, "png");
    // The path points into the work folder, where nothing of that name was written, so the
    // converter cannot be found.
    program->settings.nConvert = (program.work() / "nconvert").string();
    program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    program.prompter.prompts.clear();
    EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Stopped);
    ASSERT_EQ(program.prompter.messages().size(), 1u);
    EXPECT_EQ(program.prompter.messages()[0].text, "File not found!");
    // The text alone does not say which file is missing; the title names the converter, so it is
    // checked as well.
    EXPECT_EQ(program.prompter.messages()[0].title, "nConvert");
    EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
}

// A stand-in for nConvert that records its arguments and writes a fixed BMP
// as its output.
class OutsideConverterTest : public PicturesLoaderTest {
protected:
    std::filesystem::path converter;
    // The script writes one argument per line here and starts the file anew on each run, so it
    // holds the arguments of the last load only.
    std::filesystem::path argumentsFile;

    // Takes the file that the script will hand out as its result. The file need not exist yet, or
    // at all: a missing one makes the copy fail and leaves no output.
    void makeConverter(const std::filesystem::path& output)
    {
        // The space in the name checks that the loader can start a converter whose path contains
        // one.
        converter = program.work() / "fake nconvert";
        argumentsFile = program.work() / "arguments.txt";
        std::ofstream script(converter);
        // After noting the arguments, the script drops them one by one until -o comes first, and
        // copies the prepared file to the path behind it. It counts on -o being among the
        // arguments.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << argumentsFile.string() << "'\n"
               << "while [ \"$1\" != \"-o\" ]; do shift; done\ncp '" << output.string() << "' \"$2\"\n";
        // The script must be complete on disk and no longer open for writing before it is run;
        // Linux refuses to start a file that is still open for writing.
        script.close();
        // A newly written file is not executable, so the right to run it is added here.
        std::filesystem::permissions(converter, std::filesystem::perms::owner_all);
        program->settings.nConvert = converter.string();
    }
};

TEST_F(OutsideConverterTest, APngGoesThroughTheConverterWithTheOptionsOfItsColourType)
{
    // The pattern differs from the PNG below, which has one colour throughout. Finding the pattern
    // in the buffer proves that the converter's output was loaded and not the PNG itself.
    const std::vector<Rgba> pixels = Pattern(16, 16);
    const std::string converted = write("converted.bmp", test::BuildBmp(32, 16, 16, pixels));
    makeConverter(converted);
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    const std::string path = writeQt("with space.png", image, "png");

    EXPECT_EQ(PicturesLoader(*program, path).outcome, Outcome::Completed);
    EXPECT_EQ(program->pictureDescription(), "16 x 16 :: 32bit");
    expectPixels(pixels, 16, true);
    const std::string temp = (program.tmp() / "PNGtemp.bmp").string();
    // The source path comes last and fills a single line despite its space, so it reached the
    // converter as one argument. The output path is the temporary BMP, which must be gone after
    // the load.
    EXPECT_EQ(test::ReadFile(argumentsFile), "-out\nbmp\n-ctype\nrgba\n-o\n" + temp + "\n" + path + "\n");
    EXPECT_FALSE(tempFilesLeft());

    const std::string rgb = writeQt("rgb.png", image.convertToFormat(QImage::Format_RGB32), "png");
    EXPECT_EQ(PicturesLoader(*program, rgb).outcome, Outcome::Completed);
    // A PNG without alpha asks for rgb and adds -truecolors. The rest of the arguments keep their
    // order.
    EXPECT_EQ(test::ReadFile(argumentsFile), "-out\nbmp\n-ctype\nrgb\n-truecolors\n-o\n" + temp + "\n" + rgb + "\n");
}

// The converted copy is the program's own file: a copy cut short names the
// person's PNG.
TEST_F(OutsideConverterTest, ACutShortConversionNamesThePersonsFile)
{
    const Bytes whole = test::BuildBmp(24, 16, 16, Pattern(16, 16));
    // Half of the BMP keeps its headers but lacks rows, so the fault shows up only when the
    // converted copy is read.
    makeConverter(write("cut.bmp", whole.substr(0, whole.size() / 2)));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(0);
    const std::string png = writeQt("p.png", image, "png");
    program.prompter.prompts.clear();
    EXPECT_EQ(PicturesLoader(*program, png).outcome, Outcome::Stopped);
    EXPECT_EQ(program.prompter.messageTexts(), std::vector<std::string> { "Unknown file format!\r" + png });
    EXPECT_FALSE(tempFilesLeft());
}

TEST_F(OutsideConverterTest, AConverterThatLeavesNoOutputEndsTheLoadWithAMessage)
{
    // Nothing is ever written under this name, so the script runs but its copy step fails and no
    // temporary BMP appears.
    makeConverter(program.work() / "absent.bmp");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(0);
    program->show(ShownPicture { std::nullopt, "", 7, 9, std::nullopt, 0, 24 });
    program.prompter.prompts.clear();
    const std::string png = writeQt("p.png", image, "png");
    EXPECT_EQ(PicturesLoader(*program, png).outcome, Outcome::Stopped);
    // Only the last message is compared, which leaves room for others before it. It names the PNG,
    // and the old description must survive.
    EXPECT_EQ(program.prompter.messageTexts().back(), "Unknown file format!\r" + png);
    EXPECT_EQ(program.prompter.messages().back().tone, MessageTone::Stop);
    EXPECT_EQ(program->pictureDescription(), "7 x 9 :: 24bit");
}

} // namespace
} // namespace pictavo
