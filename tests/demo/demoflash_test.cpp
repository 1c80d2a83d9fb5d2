// std
#include <map>
#include <set>
#include <string>

// Qt
#include <QByteArray>
#include <QImage>

// gtest
#include <gtest/gtest.h>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "demo/demoflash.h"
#include "demo/smallgif.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "picture/pixelformat.h"
#include "support/testprogram.h"

namespace pictavo {
namespace {

using test::TestProgram;

// Checks the generated demo fullflashes by the program's own means: each image is written to disk,
// opened as a user's file would be, and every listed picture is shown. Further tests look at the
// erased space and at the embedded PNG, GIF and XML files. The parameter carries what differs
// between the phone kinds, and the images are built once and shared by the tests. A separate test
// reads a generated GIF back through Qt.
struct DemoKind {
    FlashKind kind;
    std::string model;
    std::string platform;
    std::int64_t freeSearchStart;
};

class DemoFlashTest : public testing::TestWithParam<DemoKind> {
protected:
    // Builds the image at the first request for a kind and keeps it for the later tests of the
    // same run. The returned reference stays valid when other kinds are added, since a std::map
    // does not move its elements.
    static const DemoFlash& demo(FlashKind kind)
    {
        static std::map<FlashKind, DemoFlash> demos;
        auto found = demos.find(kind);
        if (found == demos.end())
            found = demos.emplace(kind, MakeDemoFlash(kind)).first;
        return found->second;
    }
};

bool AllErased(const Bytes& image, std::int64_t from, std::int64_t to)
{
    // With nothing but FF from here to the end the search gives npos, the largest size_t, so the
    // comparison holds. It also holds when from lies beyond the image, so callers must check the
    // size first.
    return image.find_first_not_of('\xFF', static_cast<std::size_t>(from)) >= static_cast<std::size_t>(to);
}

// Gives a null image when the bytes do not decode or Qt has no reader for the format.
QImage Picture(const Bytes& bytes, const char* format)
{
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), format);
}

TEST_P(DemoFlashTest, EveryPictureListsAndDecodes)
{
    const DemoKind param = GetParam();
    const DemoFlash& flash = demo(param.kind);
    TestProgram t;
    t.loadEnglish();
    const auto path = t.work() / "demo.bin";
    ASSERT_EQ(WriteFileSafely(path, flash.image), WriteStatus::Written);
    EXPECT_EQ(OpenFullflash(*t, PathText(path)).outcome, Outcome::Completed);
    EXPECT_EQ(t->flash.identity.model, param.model);
    EXPECT_EQ(t->flash.identity.manufacturer, "SIEMENS");
    EXPECT_EQ(t->flash.identity.platform, param.platform);
    ASSERT_EQ(t->rows.size(), flash.pictures.size());
    std::set<int> kinds;
    bool marker = false;
    bool partialAlpha = false;
    for (std::size_t n = 0; n < t->rows.size(); ++n) {
        // ShowSelectedPicture gets no row of its own, so the selection must be set before each
        // call.
        t->selectedRow = static_cast<int>(n);
        ASSERT_EQ(ShowSelectedPicture(*t), ShowOutcome::Shown) << n;
        EXPECT_EQ(t->picture.dataSize, flash.pictures[n].dataSize) << n;
        const PitEntryFields& entry = flash.pictures[n].entry;
        EXPECT_EQ(t->rows[n].typeCode, entry.type);
        EXPECT_EQ(t->rows[n].secondType, 0x00);
        kinds.insert(entry.type);
        for (int y = 0; y < t->picture.height; ++y)
            for (int x = 0; x < t->picture.width; ++x) {
                const Pixel& p = t->picture.at(x, y);
                // The marker colour counts only in pictures without alpha, and partial alpha only
                // in those with it. Both flags gather over all rows, since one picture showing
                // each is enough.
                marker = marker || (!t->picture.alpha && IsTransparencyMarker(p));
                partialAlpha = partialAlpha || (t->picture.alpha && p.a > 0 && p.a < 255);
            }
    }
    // Five codes, each with and without the bit 0x80. A demo image that loses one of them no
    // longer covers every type this test expects.
    EXPECT_EQ(kinds, (std::set<int> { 0x01, 0x05, 0x07, 0x08, 0x0A, 0x81, 0x85, 0x87, 0x88, 0x8A }));
    EXPECT_TRUE(marker);
    EXPECT_TRUE(partialAlpha);
    EXPECT_TRUE(t.prompter.messages().empty());
}

TEST_P(DemoFlashTest, FreeFlashIsErasedWhereTheSearchBegins)
{
    const DemoKind param = GetParam();
    const Bytes& image = demo(param.kind).image;
    EXPECT_TRUE(AllErased(image, demo(param.kind).freeSpaceStart, static_cast<std::int64_t>(image.size())));
    const std::int64_t room = 0x40000;
    // Without this check a range past the end of the image would pass as erased.
    ASSERT_GT(static_cast<std::int64_t>(image.size()), param.freeSearchStart + room);
    EXPECT_TRUE(AllErased(image, param.freeSearchStart, param.freeSearchStart + room));
}

TEST_P(DemoFlashTest, EmbeddedFilesAreWholeAndEndAtTheirMarkers)
{
    const DemoFlash& flash = demo(GetParam().kind);
    // An empty list would let the loops below pass without checking anything.
    ASSERT_FALSE(flash.pngFiles.empty());
    ASSERT_FALSE(flash.gifFiles.empty());
    ASSERT_FALSE(flash.xmlFiles.empty());
    for (const DemoFile& file : flash.pngFiles) {
        EXPECT_EQ(flash.image.substr(static_cast<std::size_t>(file.offset), file.bytes.size()), file.bytes);
        EXPECT_EQ(file.bytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
        // The first IEND must be the real one: 4 bytes of name and 4 of checksum make 8 from the
        // end. An earlier match in the data would make a scan for the marker cut the file short.
        EXPECT_EQ(file.bytes.find("IEND"), file.bytes.size() - 8);
        EXPECT_FALSE(Picture(file.bytes, "PNG").isNull());
    }
    for (const DemoFile& file : flash.gifFiles) {
        EXPECT_EQ(flash.image.substr(static_cast<std::size_t>(file.offset), file.bytes.size()), file.bytes);
        EXPECT_EQ(file.bytes.substr(0, 6), "GIF89a");
        // The trailer pair must not occur earlier in the file, for the same reason.
        EXPECT_EQ(file.bytes.find(Bytes("\x00\x3B", 2)), file.bytes.size() - 2);
    }
    for (const DemoFile& file : flash.xmlFiles) {
        EXPECT_EQ(flash.image.substr(static_cast<std::size_t>(file.offset), file.bytes.size()), file.bytes);
        EXPECT_EQ(file.bytes.substr(0, 6), "<?xml ");
        // The closing space and zero are counted in the file's bytes here, and may not appear
        // before its end.
        EXPECT_EQ(file.bytes.find(Bytes(" \0", 2)), file.bytes.size() - 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoFlashTest,
    testing::Values(DemoKind { FlashKind::SGold, "S65", "SGold", 0x40000 },
        DemoKind { FlashKind::NewSGold, "S75", "New-SGold", 0x1000000 },
        DemoKind { FlashKind::E71, "E71", "New-SGold", 0x1000000 }),
    [](const testing::TestParamInfo<DemoKind>& info) { return info.param.model; });

// Read back by Qt's GIF reader when the plugin is there.
TEST(SmallGif, ReadsBackPixelForPixel)
{
    std::vector<std::uint8_t> indices;
    // 300 indices fill 20 x 15. They run 1, 2, 3, 1 and so on, so colour 0 of the palette is never
    // drawn.
    for (int i = 0; i < 300; ++i)
        indices.push_back(static_cast<std::uint8_t>(1 + i % 3));
    const Bytes gif = SmallGif(20, 15, { 0x102030, 0xFF0000, 0x00FF00, 0x0000FF }, indices);
    const QImage image = Picture(gif, "GIF");
    if (image.isNull())
        GTEST_SKIP() << "no GIF reader";
    ASSERT_EQ(image.width(), 20);
    ASSERT_EQ(image.height(), 15);
    const std::vector<QRgb> colours = { qRgb(0xFF, 0, 0), qRgb(0, 0xFF, 0), qRgb(0, 0, 0xFF) };
    // As 20 is no multiple of 3, each row starts with another colour than the row above: pixel 20
    // is the first of row 1 and is blue, index 3. A shifted or repeated row therefore shows. The
    // alpha byte is forced to FF on both sides of the comparison.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(image.pixel(i % 20, i / 20) | 0xFF000000u, colours[static_cast<std::size_t>(i % 3)]) << i;
}

} // namespace
} // namespace pictavo
