/*
 * Builds small PNG files in memory, chunk by chunk, and checks what ReadPNG reports about them:
 * the header fields, the remarks drawn from the first image data, and whether the walk over the
 * chunks reached a whole end chunk. The tests start from well-formed pieces and then cut, append
 * or replace bytes. RemarkTexts reduces the remarks to their texts, so that a whole list is
 * compared at once and an extra remark fails as well as a missing one.
 */
#include "interchange/pngcodec.h"

// GoogleTest
#include <gtest/gtest.h>

#include "foundations/hextext.h"
#include "support/picturefiles.h"

namespace pictavo {
namespace {

using test::IhdrData;
using test::PngChunk;
using test::PngSignature;

std::vector<std::string> RemarkTexts(const PngInfo& info)
{
    std::vector<std::string> texts;
    for (const PngRemark& remark : info.remarks)
        texts.push_back(remark.text);
    return texts;
}

TEST(PngCodecTest, ReadsTheHeaderAndRemarksOnTheFirstImageDataOnly)
{
    // Both IDAT chunks begin with 78, which would earn two remarks each; just two in all are
    // expected, so the second chunk must add nothing.
    const Bytes file = PngSignature() + PngChunk("IHDR", IhdrData(16, 16, 8, 6)) + PngChunk("bKGD", Bytes(6, '\0'))
        + PngChunk("tRNS", Bytes(300, '\x11')) + PngChunk("IDAT", HexToBytes("789C0102", false))
        + PngChunk("IDAT", HexToBytes("789C", false)) + PngChunk("IEND", {});
    const PngInfo info = ReadPNG(ByteSource::fromBytes(file));
    EXPECT_EQ(info.width, 16u);
    EXPECT_EQ(info.height, 16u);
    EXPECT_EQ(info.bitDepth, 8);
    EXPECT_EQ(info.colourType, 6);
    EXPECT_EQ(RemarkTexts(info), (std::vector<std::string> { "deflate compression method", "with a window size 32K" }));
    for (const PngRemark& remark : info.remarks)
        EXPECT_EQ(remark.tone, MessageTone::Notice);
    EXPECT_TRUE(info.complete);
}

TEST(PngCodecTest, EachRemarkFollowsItsOwnHalfOfTheZlibHeader)
{
    struct Case {
        const char* cmf;
        std::vector<std::string> remarks;
    };
    // The low half of the byte is the method and the high half the window: 78 is method 8,
    // deflate, with window 7, which is 2 to the power 7 + 8, or 32K. 58 keeps the method only, 7F
    // the window only, 00 neither.
    const Case cases[] = {
        { "78", { "deflate compression method", "with a window size 32K" } },
        { "58", { "deflate compression method" } },
        { "7F", { "with a window size 32K" } },
        { "00", {} },
    };
    for (const Case& c : cases) {
        const Bytes file = PngSignature() + PngChunk("IHDR", IhdrData(1, 1, 8, 2))
            + PngChunk("IDAT", HexToBytes(c.cmf, false)) + PngChunk("IEND", {});
        EXPECT_EQ(RemarkTexts(ReadPNG(ByteSource::fromBytes(file))), c.remarks) << c.cmf;
    }
}

TEST(PngCodecTest, AWrongSignatureGivesTheStopRemarkAndZeros)
{
    // X stands where the signature has G. The IHDR behind it is well formed, so the zeros below
    // show that nothing past the signature was taken over.
    const Bytes file = "\x89P" + Bytes("NX\r\n\x1A\n") + PngChunk("IHDR", IhdrData(16, 16, 8, 6));
    const PngInfo info = ReadPNG(ByteSource::fromBytes(file));
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(info.colourType, 0);
    ASSERT_EQ(info.remarks.size(), 1u);
    EXPECT_EQ(info.remarks[0].text, "This is not PNG!");
    EXPECT_EQ(info.remarks[0].tone, MessageTone::Stop);
}

TEST(PngCodecTest, TruncatedAndHostileChunkLengthsEndTheWalk)
{
    const Bytes header = PngSignature() + PngChunk("IHDR", IhdrData(7, 9, 4, 3));
    for (const Bytes& tail : { HexToBytes("FFFFFFFF49444154", false), HexToBytes("7FFFFFFF74455874", false),
             HexToBytes("00000001", false), Bytes {} }) {
        const PngInfo info = ReadPNG(ByteSource::fromBytes(header + tail));
        EXPECT_EQ(info.width, 7u);
        EXPECT_EQ(info.height, 9u);
        EXPECT_FALSE(info.complete);
    }
    const PngInfo huge = ReadPNG(ByteSource::fromBytes(header + HexToBytes("FFFFFFFF49444154", false)));
    EXPECT_EQ(RemarkTexts(huge), (std::vector<std::string> {}));
}

TEST(PngCodecTest, OnlyAWholeEndChunkMakesTheFileComplete)
{
    const Bytes body
        = PngSignature() + PngChunk("IHDR", IhdrData(1, 1, 8, 2)) + PngChunk("IDAT", HexToBytes("789C", false));
    const Bytes end = PngChunk("IEND", {});
    struct Case {
        Bytes file;
        bool complete;
    };
    // Cutting five bytes removes the IDAT's CRC and its last data byte. The walk then takes five
    // bytes of the end chunk in their place, and the seven left over are too few for a chunk
    // header.
    const Case cases[] = {
        { body + end, true }, { body + end + "trailing bytes", true }, { body, false },
        { body + end.substr(0, end.size() - 1), false }, // its CRC cut short
        { body.substr(0, body.size() - 5) + end, false }, // the image data cut short
    };
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(ReadPNG(ByteSource::fromBytes(cases[index].file)).complete, cases[index].complete) << index;
}

} // namespace
} // namespace pictavo
