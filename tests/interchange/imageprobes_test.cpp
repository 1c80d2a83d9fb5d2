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

TEST(ImageProbesTest, JpegWithoutFrameHeaderOrTruncatedGivesZeroOrPartialSize)
{
    // A lossless frame (FF C3) is not looked at.
    const Bytes lossless = HexToBytes("FFD8"
                                      "FFC3000B08004000300100"
                                      "FFD9",
        false);
    const ProbeResult probe = ProbeJPEG(Source(lossless));
    EXPECT_EQ(probe.width, 0);
    EXPECT_EQ(probe.height, 0);

    // A length that points backwards or far past the end still ends the walk.
    for (const char* hex : { "FFD8FFE10000FFE10001", "FFD8FFE1FFFF", "FFD8FFC0", "FFD8" }) {
        const ProbeResult ended = ProbeJPEG(Source(HexToBytes(hex, false)));
        EXPECT_EQ(ended.width, 0) << hex;
    }
}

} // namespace
} // namespace pictavo
