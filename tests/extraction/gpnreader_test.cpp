// std
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "extraction/gpnreader.h"
#include "picture/gpffile.h"
#include "settings/settings.h"

namespace pictavo {

// Checks how a GPN file is split into pictures. Small files are put together from real headers and
// filler blocks, and the split result is compared as names, offsets and lengths. The cases cover
// where a picture may begin, how its number becomes a file name, and what happens to bytes before
// the first picture or after the last whole block. This printer makes failed comparisons readable.
void PrintTo(const GpnPicture& picture, std::ostream* out)
{
    *out << "{" << picture.fileName << ", " << picture.offset << ", " << picture.length << "}";
}

namespace {

std::vector<GpnPicture> Split(const Bytes& gpn, NumberedNameStyle names = FirstRunSettings().numberedNames())
{
    std::vector<GpnPicture> pictures;
    SplitGpn({ reinterpret_cast<const std::uint8_t*>(gpn.data()), gpn.size() }, names,
        [&pictures](const GpnPicture& picture) { pictures.push_back(picture); });
    return pictures;
}

Bytes Gpf(bool gpf2, std::int16_t number, std::size_t dataBlocks, char fill = 'd')
{
    // The header takes 32 bytes, so one data block gives a file of 48 and two give 64.
    return GpfHeaderBytes({ 10, 10, 0x85, number, gpf2 }) + Bytes(dataBlocks * 16, fill);
}

TEST(GpnReader, SplitsAtEachMagicBlock)
{
    const Bytes gpn = Gpf(false, 5, 1) + Gpf(true, 6, 2);
    EXPECT_EQ(Split(gpn), (std::vector<GpnPicture> { { "0005.gpf", 0, 48 }, { "0006.gpf2", 48, 64 } }));
}

TEST(GpnReader, NamesFollowTheFileNameSettings)
{
    const struct {
        bool hex;
        bool zero;
        std::int16_t number;
        // Zero filling gives four characters in decimal, the minus sign included, and three digits
        // in hex. Hex names show the number as 16 bits, so -2 becomes FFFE.
        const char* name;
    } cases[] = { { false, true, 300, "0300.gpf" }, { true, true, 300, "12C.gpf" }, { true, false, 300, "12C.gpf" },
        { false, false, 300, "300.gpf" }, { true, true, 10, "00A.gpf" }, { false, true, -2, "00-2.gpf" },
        { true, true, -2, "FFFE.gpf" } };
    for (const auto& c : cases) {
        const auto pictures = Split(Gpf(false, c.number, 1), { c.hex, c.zero });
        ASSERT_EQ(pictures.size(), 1u);
        EXPECT_EQ(pictures[0].fileName, c.name);
    }
}

TEST(GpnReader, ADataBlockEqualToAMagicStartsANewPicture)
{
    // The block after the second magic is read as the rest of a header, so its first two bytes are
    // the number: "xx" is 0x7878 = 30840.
    const Bytes gpn = Gpf(false, 1, 1) + kGpf2Magic + Bytes(16, 'x') + Bytes(16, 'y');
    EXPECT_EQ(Split(gpn), (std::vector<GpnPicture> { { "0001.gpf", 0, 48 }, { "30840.gpf2", 48, 48 } }));
}

TEST(GpnReader, BlocksBeforeTheFirstPictureBelongToNone)
{
    const Bytes gpn = Bytes(32, 'z') + Gpf(true, 2, 1);
    EXPECT_EQ(Split(gpn), (std::vector<GpnPicture> { { "0002.gpf2", 32, 48 } }));
}

TEST(GpnReader, MagicOnlyWhereABlockBegins)
{
    // The four letters push the second magic to offset 36, which is no multiple of 16, so it stays
    // data: 32 + 4 + 16 + 12 = 64.
    const Bytes gpn = Gpf(false, 1, 0) + "abcd" + kGpfMagic + Bytes(12, 'e');
    EXPECT_EQ(Split(gpn), (std::vector<GpnPicture> { { "0001.gpf", 0, 64 } }));
}

TEST(GpnReader, APartialLastBlockIsCopiedAsItStands)
{
    // 32 + 16 + 4 = 52: the short tail is kept and not padded.
    EXPECT_EQ(Split(Gpf(false, 1, 1) + "tail"), (std::vector<GpnPicture> { { "0001.gpf", 0, 52 } }));
    // A magic at the very end: its header is cut, its number reads as far as it goes.
    EXPECT_EQ(Split(Gpf(false, 1, 0) + kGpf2Magic + "\x07"),
        (std::vector<GpnPicture> { { "0001.gpf", 0, 32 }, { "0007.gpf2", 32, 17 } }));
    // With no byte left for the number it reads as 0.
    EXPECT_EQ(Split(kGpfMagic), (std::vector<GpnPicture> { { "0000.gpf", 0, 16 } }));
}

TEST(GpnReader, NoMagicNoPicture)
{
    EXPECT_TRUE(Split("").empty());
    EXPECT_TRUE(Split(Bytes(100, 'q')).empty());
    // One byte short of the magic is no picture.
    EXPECT_TRUE(Split(kGpfMagic.substr(0, 15)).empty());
}

} // namespace
} // namespace pictavo
