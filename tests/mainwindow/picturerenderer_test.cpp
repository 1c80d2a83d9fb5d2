// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "mainwindow/picturerenderer.h"

namespace pictavo {
namespace {

// Checks how RenderPicture() turns a PictureBuffer and a ViewState into an image, pixel by pixel
// and in size. The colour rules run as a table: each case renders a picture of one pixel against
// this background and compares the result with the expected colour. The remaining tests cover an
// empty buffer, the zoom, and stated sizes larger than the buffer. No QApplication is needed,
// because the tests work on images and colours without widgets.
const QColor kBackground(212, 208, 200);

struct Rgb {
    int r, g, b;
    // EXPECT_EQ needs this comparison, which goes component by component.
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// GoogleTest finds this operator through the namespace of Rgb and prints a failed colour as
// (r,g,b) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Leaves out the image's alpha, so cases compare the three colour components only.
Rgb At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return { c.red(), c.green(), c.blue() };
}

// Width and height are set by hand, as writing a pixel through at() is not what the tests rely on
// to give the picture its size.
PictureBuffer OnePixel(Pixel pixel, bool alpha)
{
    PictureBuffer picture;
    picture.width = 1;
    picture.height = 1;
    picture.alpha = alpha;
    picture.at(0, 0) = pixel;
    return picture;
}

struct ColourCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Pixel pixel;
    bool pictureAlpha;
    // Shows the alpha instead of the colours. The cases expect the three channel switches to have
    // no effect then: 77 gives grey 77 with all of them off.
    bool alphaView;
    bool transparency;
    bool red, green, blue;
    Rgb drawn; // the background colour when the pixel is left undrawn
};

class PixelColourTest : public ::testing::TestWithParam<ColourCase> { };

TEST_P(PixelColourTest, DrawsTheColourTheViewAsksFor)
{
    const ColourCase& c = GetParam();
    ViewState view;
    view.alphaView = c.alphaView;
    view.transparency = c.transparency;
    view.red = c.red;
    view.green = c.green;
    view.blue = c.blue;
    const QImage area = RenderPicture(OnePixel(c.pixel, c.pictureAlpha), view, kBackground);
    EXPECT_EQ(At(area, 0, 0), c.drawn);
}

// Must hold the same numbers as kBackground, because cases with an undrawn pixel expect exactly
// that colour.
constexpr Rgb kBg { 212, 208, 200 };

// With alpha and transparency, the expected values follow component + background - alpha, held
// between 0 and the background. Grey 128 gives 128 + 212 - 255 = 85, black gives -43 and so 0, and
// 10 at alpha 0 gives 222 and so 212. Channel switches apply after the blend. Without alpha, a
// single marker component, red 169 or green 171, is enough to mark the pixel.
INSTANTIATE_TEST_SUITE_P(Cases, PixelColourTest,
    ::testing::Values(
        ColourCase { "OpaqueWhiteBlendsAway", { 255, 255, 255, 255 }, true, false, true, true, true, true, kBg },
        ColourCase { "OpaqueBlackStaysBlack", { 0, 0, 0, 255 }, true, false, true, true, true, true, { 0, 0, 0 } },
        ColourCase { "OpaqueGreyDarkensByTheBackground", { 128, 128, 128, 255 }, true, false, true, true, true, true,
            { 85, 81, 73 } },
        ColourCase {
            "FullyTransparentClampsToTheBackground", { 10, 20, 30, 0 }, true, false, true, true, true, true, kBg },
        ColourCase { "BlendThenMask", { 128, 128, 128, 255 }, true, false, true, false, true, false, { 0, 81, 0 } },
        ColourCase { "MarkerLeftUndrawn", { 169, 171, 169, 0 }, false, false, true, true, true, true, kBg },
        ColourCase { "OneMarkerComponentSuffices", { 169, 0, 0, 0 }, false, false, true, true, true, true, kBg },
        ColourCase { "MarkerShownWithoutTransparency", { 169, 171, 169, 0 }, false, false, false, true, true, true,
            { 169, 171, 169 } },
        ColourCase { "WithoutTransparencyAlphaIsIgnored", { 10, 20, 30, 0 }, true, false, false, true, true, true,
            { 10, 20, 30 } },
        ColourCase {
            "MaskClearsUncheckedChannels", { 10, 20, 30, 0 }, false, false, false, false, true, false, { 0, 20, 0 } },
        ColourCase {
            "AlphaViewGreyFromAlpha", { 10, 20, 30, 77 }, true, true, true, false, false, false, { 77, 77, 77 } },
        ColourCase {
            "AlphaViewZeroUndrawnWithTransparency", { 10, 20, 30, 0 }, true, true, true, false, false, false, kBg },
        ColourCase { "AlphaViewZeroBlackWithoutTransparency", { 10, 20, 30, 0 }, true, true, false, false, false, false,
            { 0, 0, 0 } },
        ColourCase { "AlphaViewWithoutAlphaMarkerIsBlack", { 0, 171, 0, 0 }, false, true, false, false, false, false,
            { 0, 0, 0 } },
        ColourCase { "AlphaViewWithoutAlphaOtherIsWhite", { 1, 2, 3, 0 }, false, true, true, false, false, false,
            { 255, 255, 255 } }),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

PictureBuffer Filled(int width, int height, Pixel pixel)
{
    PictureBuffer picture;
    // The buffer keeps its sizes in 16 bits, so width and height must stay within 32767.
    picture.width = static_cast<std::int16_t>(width);
    picture.height = static_cast<std::int16_t>(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = pixel;
    return picture;
}

TEST(PictureRenderer, AnEmptyBufferGivesNoPicture)
{
    // Both functions must answer an empty buffer with a null image, which callers can test with
    // isNull().
    EXPECT_TRUE(RenderPicture(PictureBuffer {}, ViewState {}, kBackground).isNull());
    EXPECT_TRUE(RenderThumbnail(PictureBuffer {}, kBackground, 64).isNull());
}

TEST(PictureRenderer, DrawsThePictureAtItsOwnSizeWhateverTheZoom)
{
    ViewState zoomed;
    // The zoom must not reach the renderer's output: 10 x 5 stays 10 x 5 and does not become 40 x
    // 20.
    zoomed.magnify = 4;
    const QImage drawn = RenderPicture(Filled(10, 5, { 1, 2, 3, 255 }), zoomed, kBackground);
    EXPECT_EQ(drawn.size(), QSize(10, 5));
    EXPECT_EQ(At(drawn, 9, 4), (Rgb { 1, 2, 3 }));
}

TEST(PictureRenderer, SizesBeyondTheBufferReadOnlyTheBuffer)
{
    // Fills 241 x 321 first, the size the result is cut to, so that the last pixel has a known
    // colour.
    PictureBuffer picture = Filled(241, 321, { 1, 2, 3, 255 });
    // Raised only after the filling, as Filled() would otherwise write at coordinates up to 29999.
    // The drawn size must come from the buffer's limits and not from these fields.
    picture.width = 30000;
    picture.height = 30000;
    const QImage drawn = RenderPicture(picture, ViewState {}, kBackground);
    EXPECT_EQ(drawn.size(), QSize(241, 321));
    EXPECT_EQ(At(drawn, 240, 320), (Rgb { 1, 2, 3 }));
}

} // namespace
} // namespace pictavo
