/*
 * Checks how a flash image is identified: its model, maker and firmware, its platform, and the
 * offset of its picture table. Most images come from FullflashBuilder, and some are then patched
 * byte by byte to reach one particular rule. The model and platform found here in turn select the
 * entry layout of the table, and a separate check decides whether the model and maker look like a
 * phone's at all.
 */
#include "fullflash/identity.h"

// GoogleTest
#include <gtest/gtest.h>

#include "support/fullflashbuilder.h"

namespace pictavo {
namespace {

using test::FlashKind;
using test::FullflashBuilder;

FullflashIdentity Identify(const FullflashBuilder& builder)
{
    return IdentifyFullflash(ByteSource::fromBytes(builder.build()));
}

TEST(IdentityTest, ReadsTheFieldsOfTheIdentityBlock)
{
    struct Case {
        Bytes model;
        Bytes manufacturer;
        std::uint8_t firmware;
        std::string shownModel;
        std::string shownManufacturer;
        std::string shownFirmware;
    };
    // Lengths are passed explicitly where a value holds zero bytes, since a plain C string would
    // end at the first. The maker loses its zero padding, but of the model just a fourth byte of
    // zero is dropped: four zero bytes still give a text of three.
    const Case cases[] = {
        { Bytes("E71\0", 4), "SIEMENS", 0x52, "E71", "SIEMENS", "52" },
        { "EL71",
            Bytes("BenQ-SIE"
                  "MENS\0\0\0\0",
                16),
            0x0A, "EL71", "BenQ-SIEMENS", "0A" },
        { "S65X", "ABCDEFGHIJKLMNOP", 0xFF, "S65X", "ABCDEFGHIJKLMNOP", "FF" },
        { Bytes(4, '\0'), Bytes(16, '\0'), 0x00, Bytes(3, '\0'), "", "00" },
    };
    for (const Case& c : cases) {
        const FullflashIdentity identity = Identify(
            FullflashBuilder(FlashKind::SGold).model(c.model).manufacturer(c.manufacturer).firmware(c.firmware));
        EXPECT_EQ(identity.model, c.shownModel);
        EXPECT_EQ(identity.manufacturer, c.shownManufacturer);
        EXPECT_EQ(identity.firmware, c.shownFirmware);
        EXPECT_EQ(identity.languagePack, "ru1");
    }
}

TEST(IdentityTest, SGoldTableLiesTwentyEightBytesAfterThePointer)
{
    Bytes image = FullflashBuilder(FlashKind::SGold).build();
    // The pointer is little-endian: 00 10 0E A0 is 0xA00E1000, which stands for file offset
    // 0xE1000. The table follows 28 bytes later, at 0xE101C. The zero set at byte 31 after the
    // pointer's target marks the image as plain SGold.
    image.replace(0x8FD08, 4, Bytes("\x00\x10\x0E\xA0", 4));
    image[0xE1000 + 31] = '\0';
    const FullflashIdentity identity = IdentifyFullflash(ByteSource::fromBytes(image));
    EXPECT_FALSE(identity.newSGold);
    EXPECT_EQ(identity.platform, "SGold");
    EXPECT_EQ(identity.pitOffset, 0xE101C);
    // A plain SGold address is shown without padding, unlike the seven digits of New-SGold.
    EXPECT_EQ(PitAddressText(identity), "E101C");
}

TEST(IdentityTest, NewSGoldReadsTheTablePointerAtKBytesBeforeTheMarker)
{
    const FullflashIdentity identity = Identify(FullflashBuilder(FlashKind::NewSGold).tableAt(0x0123450));
    EXPECT_TRUE(identity.newSGold);
    EXPECT_EQ(identity.platform, "New-SGold");
    EXPECT_EQ(identity.pitOffset, 0x123450);
    EXPECT_EQ(PitAddressText(identity), "0123450"); // seven digits, leading zero kept
}

TEST(IdentityTest, PositionsOutsideTheFileReadAsZeroBytes)
{
    // A pointer to offset 0 puts the New-SGold table pointer at -44 + k.
    Bytes image = FullflashBuilder(FlashKind::SGold).size(0x8FD0C).build();
    // The file ends right after these four bytes, at 0x8FD0C. The pointer means offset 0, so the
    // marker is byte 31 of the file. With k = 16 the table pointer would lie at -44 + 16 = -28,
    // before the start, and its bytes count as zero.
    image.replace(0x8FD08, 4, Bytes("\x00\x00\x00\xA0", 4));
    image[31] = '\x01';
    image[48] = '\x10';
    const FullflashIdentity identity = IdentifyFullflash(ByteSource::fromBytes(image));
    EXPECT_TRUE(identity.newSGold);
    EXPECT_EQ(identity.pitOffset, 0);
    EXPECT_EQ(PitAddressText(identity), "0000000");
}

TEST(EntryLayoutTest, LongEntriesOnlyForNewSGoldE71AndEL71)
{
    // A fourth character after E71 does not matter, but letter case does, and so does the
    // platform: the same model on plain SGold has short entries.
    EXPECT_EQ(EntryLayoutFor(true, "E71"), EntryLayout::Long);
    EXPECT_EQ(EntryLayoutFor(true, "EL71"), EntryLayout::Long);
    EXPECT_EQ(EntryLayoutFor(true, "E71X"), EntryLayout::Long);
    EXPECT_EQ(EntryLayoutFor(true, "e71"), EntryLayout::Short);
    EXPECT_EQ(EntryLayoutFor(true, "S75"), EntryLayout::Short);
    EXPECT_EQ(EntryLayoutFor(false, "E71"), EntryLayout::Short);
    EXPECT_EQ(EntrySize(EntryLayout::Long), 12);
    EXPECT_EQ(EntrySize(EntryLayout::Short), 8);
}

TEST(IdentityTest, APhoneIdentityHasAModelOfLettersAndDigitsAndAPrintableMaker)
{
    struct Case {
        const char* model;
        const char* manufacturer;
        bool holds;
    };
    // Both fields must hold. The FF bytes are what erased flash reads as. The last two cases fail
    // through a single character, a blank in the model and a control character in the maker.
    const Case cases[] = {
        { "C75", "SIEMENS", true },
        { "E71", "BenQ-Siemens", true },
        { "SL65", "SIEMENS", true },
        { "", "", false },
        { "\xFF\xFF\xFF\xFF", "\xFF\xFF", false },
        { "C75", "", false },
        { "C 7", "SIEMENS", false },
        { "C75", "SIE\x01MENS", false },
    };
    for (const Case& c : cases) {
        FullflashIdentity identity;
        identity.model = c.model;
        identity.manufacturer = c.manufacturer;
        EXPECT_EQ(HoldsPhoneIdentity(identity), c.holds) << c.model << " / " << c.manufacturer;
    }
}

} // namespace
} // namespace pictavo
