// std
#include <filesystem>
#include <string>
#include <vector>

// gtest
#include <gtest/gtest.h>

#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"
#include "support/tempdir.h"

namespace pictavo {
namespace {

// Checks the bytes of whole picture files: a 32-byte header in the GPF or GPF2 layout, then the
// encoded picture, then zeros up to a multiple of 16. FlatPicture supplies a picture with a known
// size and number, and GpfFileBytes or GpfHeaderBytes turns it or a header into bytes. Other tests
// go the opposite way, reading headers through a cursor, once from a real file on disk. The name
// and size checks that accompany the format are covered too.
PictureBuffer FlatPicture(int width, int height, std::int16_t number)
{
    PictureBuffer buffer;
    buffer.width = static_cast<std::int16_t>(width);
    buffer.height = static_cast<std::int16_t>(height);
    buffer.number = number;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            buffer.at(x, y) = { static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 4), 0, 0 };
    return buffer;
}

TEST(GpfFile, Gpf2HeaderAndPadding)
{
    const PictureBuffer picture = FlatPicture(100, 60, 0x0102);
    const Bytes file = GpfFileBytes(picture, 0x85, true);
    // After the 16-byte magic come the number 0x0102 as 02 01 and two zero bytes, then width 100,
    // height 60 and the type code as 16-bit values, low byte first. Six zeros complete the 32
    // bytes.
    EXPECT_EQ(
        file.substr(0, 32), Bytes("GraphPatchFile_2\x02\x01\x00\x00\x64\x00\x3C\x00\x85\x00", 26) + Bytes(6, '\0'));
    EXPECT_EQ(file.size() % 16, 0u);
    const Bytes data = EncodePicture(picture, 100, 60, 0x85, false);
    EXPECT_EQ(file.substr(32, data.size()), data);
    EXPECT_EQ(file.substr(32 + data.size()), Bytes(file.size() - 32 - data.size(), '\0'));
    // Together with the multiple-of-16 check, this rules out a needless full block of padding.
    EXPECT_LT(file.size() - 32 - data.size(), 16u);
}

TEST(GpfFile, GpfHeaderHoldsOneByteSizes)
{
    const Bytes file = GpfFileBytes(FlatPicture(100, 60, 7), 0x85, false);
    EXPECT_EQ(file.substr(0, 16), "GraphicPatchFile");
    // The older layout gives width and height one byte each, so the type code moves up to offset
    // 22 and eight zeros follow instead of six.
    EXPECT_EQ(file.substr(16, 16), Bytes("\x07\x00\x00\x00\x64\x3C\x85\x00", 8) + Bytes(8, '\0'));
}

TEST(GpfFile, SizesOfTwoHundredFiftyFiveAndMoreAreStoredAs255)
{
    // The sizes start at offset 20 in both layouts. In one byte, 300 and 255 both become FF and
    // cannot be told apart. With two bytes, 300 is 0x012C and is stored as 2C 01.
    GpfHeader header { 300, 255, 0x88, 1, false };
    const Bytes bytes = GpfHeaderBytes(header);
    EXPECT_EQ(bytes.substr(20, 2), "\xFF\xFF");
    header.gpf2 = true;
    EXPECT_EQ(GpfHeaderBytes(header).substr(20, 4), Bytes("\x2C\x01\xFF\x00", 4));
}

// length is the whole file: header, picture data and padding. The type codes are uncompressed, so
// the data size follows from width, height and depth alone.
struct PaddingCase {
    int width;
    int height;
    int typeCode;
    std::size_t length;
};

TEST(GpfFile, PaddingReachesTheNextMultipleOf16Only)
{
    const std::vector<PaddingCase> cases = {
        { 4, 4, 0x05, 48 }, // 32 + 16: already a multiple, no padding
        { 1, 1, 0x05, 48 }, // 32 + 1
        { 2, 2, 0x08, 48 }, // 32 + 8
        { 8, 1, 0x0A, 64 }, // 32 + 32
        { 10, 3, 0x01, 48 }, // 32 + 6
    };
    for (const PaddingCase& c : cases)
        EXPECT_EQ(GpfFileBytes(FlatPicture(c.width, c.height, 1), c.typeCode, false).size(), c.length)
            << c.width << "x" << c.height << " type " << c.typeCode;
    EXPECT_EQ(PaddingTo16(32), "");
    EXPECT_EQ(PaddingTo16(33), Bytes(15, '\0'));
    EXPECT_EQ(PaddingTo16(47), Bytes(1, '\0'));
}

TEST(GpfFile, HeaderReadsBackWhatWasWritten)
{
    for (const bool gpf2 : { false, true }) {
        // 200 and 150 fit in one byte, so both layouts can hold them, and -3 shows that the number
        // is read back with its sign. The text after the header stands in for picture data.
        const GpfHeader written { 200, 150, 0x8A, -3, gpf2 };
        const ByteSource source = ByteSource::fromBytes(GpfHeaderBytes(written) + "data");
        ByteCursor cursor(source);
        const auto read = ReadGpfHeader(cursor);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->width, 200);
        EXPECT_EQ(read->height, 150);
        EXPECT_EQ(read->typeCode, 0x8A);
        EXPECT_EQ(read->number, -3);
        EXPECT_EQ(read->gpf2, gpf2);
        EXPECT_EQ(cursor.position(), 32) << "the cursor stands at the picture data";
    }
}

TEST(GpfFile, AFileWithACyrillicNameIsWrittenListedAndReadBack)
{
    test::TempDir root;
    const Bytes file = GpfFileBytes(FlatPicture(16, 8, 7), 0x85, true);
    ASSERT_EQ(WriteFileSafely(root.path() / TextPath("картинка.gpf2"), file), WriteStatus::Written);

    // A default-constructed directory iterator marks the end of the listing. Exactly one entry
    // also means that the write left no second file behind.
    const std::vector<std::filesystem::directory_entry> listed(std::filesystem::directory_iterator(root.path()), {});
    ASSERT_EQ(listed.size(), 1u);
    const std::string name = PathText(listed[0].path().filename());
    EXPECT_EQ(name, "картинка.gpf2");
    EXPECT_TRUE(IsGpf2Name(name));
    // Opens the path that the listing returned, not the one used for writing, so the name has to
    // survive both directions.
    const std::optional<ByteSource> source = ByteSource::openFile(listed[0].path());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->read(0, source->size()), file);
    ByteCursor cursor(*source);
    const std::optional<GpfHeader> header = ReadGpfHeader(cursor);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 16);
    EXPECT_EQ(header->height, 8);
    EXPECT_EQ(header->number, 7);
    EXPECT_TRUE(header->gpf2);
}

TEST(GpfFile, UnknownMagicIsNotRecognised)
{
    // Only the case of the last letter differs, so the magic is compared exactly. The 16 magic
    // bytes are consumed even on failure, and nothing after them is read.
    const ByteSource source = ByteSource::fromBytes(Bytes("GraphicPatchFilE") + Bytes(16, '\0'));
    ByteCursor cursor(source);
    EXPECT_FALSE(ReadGpfHeader(cursor).has_value());
    EXPECT_EQ(cursor.position(), 16);
}

TEST(GpfFile, Gpf2NameTestIgnoresCaseAsWindowsNamesDo)
{
    EXPECT_TRUE(IsGpf2Name("pictures/0001.gpf2"));
    EXPECT_TRUE(IsGpf2Name("pictures/0001.GPF2"));
    EXPECT_FALSE(IsGpf2Name("pictures/0001.gpf"));
    // The dot is part of the test, so a bare gpf2 is no match, while a name made of nothing but
    // the extension is.
    EXPECT_FALSE(IsGpf2Name("gpf2"));
    EXPECT_TRUE(IsGpf2Name(".gpf2"));
}

TEST(GpfFile, HeadersLargerThanTheBufferDoNotFit)
{
    EXPECT_TRUE(GpfHeaderFitsBuffer({ 241, 321, 0x88, 0, true }));
    // A zero size passes this check, although DecodePicture refuses it later as EmptySize.
    // Negative sizes already fail here.
    EXPECT_TRUE(GpfHeaderFitsBuffer({ 0, 0, 0x88, 0, true }));
    EXPECT_FALSE(GpfHeaderFitsBuffer({ 242, 1, 0x88, 0, true }));
    EXPECT_FALSE(GpfHeaderFitsBuffer({ 1, 322, 0x88, 0, true }));
    EXPECT_FALSE(GpfHeaderFitsBuffer({ -1, 10, 0x88, 0, true }));
}

} // namespace
} // namespace pictavo
