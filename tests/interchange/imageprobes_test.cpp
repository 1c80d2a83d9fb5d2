#include "interchange/imageprobes.h"

// Qt
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "support/picturefiles.h"

namespace pictavo {
namespace {

ByteSource Source(const Bytes& bytes)
{
    return ByteSource::fromBytes(bytes);
}

Bytes JpegBytes(int width, int height, bool progressive)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(40, 90, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return buffer.data().toStdString();
}

TEST(ImageProbesTest, BmpProbeReadsOffsetSizeAndDepth)
{
    Bytes file = test::BuildBmp(24, 5, 7, std::vector<test::Rgba>(35));
    ProbeResult probe = ProbeBMP(Source(file));
    EXPECT_EQ(probe.width, 5);
    EXPECT_EQ(probe.height, 7);
    EXPECT_EQ(probe.bits, 24);
    EXPECT_EQ(probe.pixelDataOffset, 54);
    EXPECT_FALSE(probe.topDown);

    file[10] = static_cast<char>(138);
    EXPECT_EQ(ProbeBMP(Source(file)).pixelDataOffset, 138);
}

TEST(ImageProbesTest, NegativeBmpHeightMeansTopDownRows)
{
    const ProbeResult probe = ProbeBMP(Source(test::BuildBmp(32, 4, -3, std::vector<test::Rgba>(12))));
    EXPECT_EQ(probe.height, 3);
    EXPECT_TRUE(probe.topDown);
}

TEST(ImageProbesTest, AHugeBmpNeverPassesForASmallOne)
{
    Bytes file = test::BuildBmp(24, 1, 1, std::vector<test::Rgba>(1));
    file.replace(18, 4, LittleEndianBytes(65536 + 10, 4));
    EXPECT_EQ(ProbeBMP(Source(file)).width, 65546);
    file.replace(22, 4, LittleEndianBytes(0x80000000u, 4));
    EXPECT_EQ(ProbeBMP(Source(file)).height, INT32_MAX);
}

TEST(ImageProbesTest, ABmpIsCompleteOnlyWhenEveryRowIsInTheFile)
{
    // 3 x 2 pixels of 24 bits: rows of 12 bytes (9 padded to words).
    const Bytes whole = test::BuildBmp(24, 3, 2, std::vector<test::Rgba>(6));
    ASSERT_EQ(whole.size(), 54u + 24);
    const auto complete = [](const Bytes& file) { return BmpPixelDataComplete(Source(file), ProbeBMP(Source(file))); };
    EXPECT_TRUE(complete(whole));
    EXPECT_TRUE(complete(whole + "extra"));
    EXPECT_FALSE(complete(whole.substr(0, whole.size() - 1)));
    EXPECT_FALSE(complete(whole.substr(0, 40)));
    // Sizes whose product overflows 64 bits are counted without it.
    Bytes huge = whole;
    huge.replace(18, 4, LittleEndianBytes(0x7FFFFFFF, 4));
    huge.replace(22, 4, LittleEndianBytes(0x7FFFFFFF, 4));
    huge[28] = static_cast<char>(0xFF);
    EXPECT_FALSE(complete(huge));
    // Run-length coded bitmaps end where their codes say.
    Bytes coded = whole.substr(0, 60);
    coded[30] = 1;
    EXPECT_TRUE(complete(coded));
}

TEST(ImageProbesTest, GifProbeTakesTheGlobalColourTableSize)
{
    Bytes file = test::BuildGif("89a", 300, 2, {}, { 0, 0, 0, 0 });
    struct Case {
        char packed;
        int bits;
    };
    for (const Case c : { Case { '\xF7', 8 }, Case { '\x80', 1 }, Case { '\xF1', 2 } }) {
        file[10] = c.packed;
        const ProbeResult probe = ProbeGIF(Source(file));
        EXPECT_EQ(probe.width, 300);
        EXPECT_EQ(probe.height, 2);
        EXPECT_EQ(probe.bits, c.bits);
    }
}

TEST(ImageProbesTest, JpegProbeFindsBaselineAndProgressiveFrames)
{
    for (bool progressive : { false, true }) {
        const Bytes file = JpegBytes(120, 160, progressive);
        ASSERT_EQ(static_cast<unsigned char>(file[1]), 0xD8);
        const ProbeResult probe = ProbeJPEG(Source(file));
        EXPECT_EQ(probe.width, 120) << progressive;
        EXPECT_EQ(probe.height, 160) << progressive;
    }
}

TEST(ImageProbesTest, JpegProbeTakesTheFirstFrameHeaderBeforeTheImageData)
{
    struct Case {
        const char* hex;
        int width;
        int height;
    };
    const Case cases[] = {
        // Any frame kind counts, the lossless one too.
        { "FFD8"
          "FFC3000B08004000300100"
          "FFD9",
            48, 64 },
        // A frame header after the end of the image or after the image data
        // is never read by the decoder.
        { "FFD8"
          "FFC0000B0807D007D00100"
          "FFDA0002"
          "FFD9"
          "FFC0000B0800100010 0100",
            2000, 2000 },
        { "FFD8"
          "FFDA0002"
          "FFC0000B0800100010 0100",
            0, 0 },
        { "FFD8"
          "FFD9"
          "FFC0000B0800100010 0100",
            0, 0 },
        // The decoder skips stray bytes before a marker and fill bytes in it.
        { "FFD8"
          "1234"
          "FFFFFFC0000B0800200030 0100",
            48, 32 },
        // An application segment is skipped by its length; DHT is no frame.
        { "FFD8"
          "FFE100041234"
          "FFC40004AAAA"
          "FFC2000B0800200030 0100",
            48, 32 },
        // A length that points backwards or far past the end ends the walk.
        { "FFD8FFE10000FFE10001", 0, 0 },
        { "FFD8FFE1FFFF", 0, 0 },
        { "FFD8FFC0", 0, 0 },
        { "FFD8", 0, 0 },
    };
    for (const Case& c : cases) {
        std::string hex;
        for (const char* p = c.hex; *p != 0; ++p)
            if (*p != ' ')
                hex += *p;
        const ProbeResult probe = ProbeJPEG(Source(HexToBytes(hex, false)));
        EXPECT_EQ(probe.width, c.width) << c.hex;
        EXPECT_EQ(probe.height, c.height) << c.hex;
    }
}

TEST(ImageProbesTest, GifProbeWidensToEveryFrameDescriptor)
{
    // A 2 x 2 screen with a global table of two colours, then frames whose
    // descriptors declare their own sizes.
    const Bytes screen = HexToBytes("474946383961"
                                    "02000200"
                                    "800000"
                                    "000000FFFFFF",
        false);
    const Bytes extension = HexToBytes("21F9040000000000", false);
    const auto frame = [](const char* size) {
        return HexToBytes(std::string("2C00000000") + size + "00"
                + "020144"
                  "00",
            false);
    };
    struct Case {
        Bytes file;
        int width;
        int height;
    };
    const Case cases[] = {
        { screen + frame("02000200") + ";", 2, 2 },
        { screen + extension + frame("FFFFFFFF") + ";", 65535, 65535 },
        { screen + frame("02000200") + frame("00010300") + ";", 256, 3 },
        // A frame after the trailer is never decoded.
        { screen + ";" + frame("FFFFFFFF"), 2, 2 },
    };
    for (const Case& c : cases) {
        const ProbeResult probe = ProbeGIF(Source(c.file));
        EXPECT_EQ(probe.width, c.width) << BytesToHex(c.file, false);
        EXPECT_EQ(probe.height, c.height) << BytesToHex(c.file, false);
        EXPECT_EQ(probe.bits, 1);
    }
}

} // namespace
} // namespace pictavo
