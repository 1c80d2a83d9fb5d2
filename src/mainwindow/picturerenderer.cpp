/*
 * Turns a picture buffer into an image: for each pixel it works out a colour, or none, and paints
 * only the coloured ones over an area already filled with the background. The thumbnail is the
 * same drawing at the default view, scaled afterwards. Sizes pass through one clamp first, so a
 * buffer that claims more pixels than its grid holds is read only up to the grid.
 */
#include "mainwindow/picturerenderer.h"

// std
#include <algorithm>
#include <optional>

namespace pictavo {

namespace {
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

Rgb Masked(Rgb colour, const ViewState& view)
{
    return { view.red ? colour.r : 0, view.green ? colour.g : 0, view.blue ? colour.b : 0 };
}

// Any one component of the marker colour already counts as transparent here.
bool HoldsMarkerComponent(const Pixel& p)
{
    return p.r == kTransparencyMarker.r || p.g == kTransparencyMarker.g || p.b == kTransparencyMarker.b;
}

// In the Alpha view level 0 counts as undrawn when transparency is on and is painted black when it
// is off. The channel mask plays no part here.
std::optional<Rgb> Grey(int level, const ViewState& view)
{
    if (view.transparency && level == 0)
        return std::nullopt;
    return Rgb { level, level, level };
}

// The colour of one pixel, or nullopt when it is left undrawn (transparent).
std::optional<Rgb> PixelColour(const Pixel& p, bool pictureAlpha, const ViewState& view, Rgb background)
{
    // A picture without alpha of its own gets two levels: 0 for a pixel holding a marker
    // component, 255 for the rest.
    if (view.alphaView)
        return Grey(pictureAlpha ? p.a : (HoldsMarkerComponent(p) ? 0 : 255), view);
    if (!view.transparency)
        return Masked({ p.r, p.g, p.b }, view);
    if (!pictureAlpha) {
        if (HoldsMarkerComponent(p))
            return std::nullopt;
        return Masked({ p.r, p.g, p.b }, view);
    }
    // Adding the background's share keeps each channel between 0 and the background's own value.
    // With red 100, alpha 255 and background 200 the result is 100 - 255 + 200 = 45; with red 0
    // and alpha 0 it is the background's 200.
    const Rgb blended { std::clamp(p.r - p.a + background.r, 0, background.r),
        std::clamp(p.g - p.a + background.g, 0, background.g), std::clamp(p.b - p.a + background.b, 0, background.b) };
    // Compared before masking, so the background keeps all its channels: with red switched off, a
    // fully transparent pixel over white stays white rather than becoming 0, 255, 255.
    if (blended.r == background.r && blended.g == background.g && blended.b == background.b)
        return std::nullopt;
    return Masked(blended, view);
}

// Clips at the right and bottom edges only, so left and top must not be negative. The cast needs
// an image of 32 bits a pixel.
void DrawBlock(QImage& area, int left, int top, int size, Rgb colour)
{
    const QRgb value = qRgb(colour.r, colour.g, colour.b);
    const int right = std::min(left + size, area.width());
    const int bottom = std::min(top + size, area.height());
    for (int y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(area.scanLine(y));
        for (int x = left; x < right; ++x)
            line[x] = value;
    }
}

// The buffer's own grid bounds what can be read, whatever the size says.
QSize ReadableSize(const PictureBuffer& picture)
{
    return { std::clamp<int>(picture.width, 0, kBufferColumns), std::clamp<int>(picture.height, 0, kBufferRows) };
}

// The area is already cleared to the background.
void DrawPicture(QImage& area, const PictureBuffer& picture, const ViewState& view, int magnify)
{
    // Must be read before the first block is drawn, and needs an area of at least one pixel.
    const QColor cleared = area.pixelColor(0, 0);
    const Rgb bg { cleared.red(), cleared.green(), cleared.blue() };
    const QSize size = ReadableSize(picture);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (const auto colour = PixelColour(picture.at(x, y), picture.alpha, view, bg))
                DrawBlock(area, x * magnify, y * magnify, magnify, *colour);
}
} // namespace

QImage RenderPicture(const PictureBuffer& picture, const ViewState& view, QColor background)
{
    const QSize size = ReadableSize(picture);
    if (size.isEmpty())
        return {};
    QImage plain(size, QImage::Format_RGB32);
    plain.fill(background);
    DrawPicture(plain, picture, view, 1);
    return plain;
}

QImage RenderThumbnail(const PictureBuffer& picture, QColor background, int side)
{
    const QImage plain = RenderPicture(picture, ViewState {}, background);
    if (plain.isNull())
        return {};
    const QSize size = plain.size();
    // The tightest of the three limits wins. For side 64, a 16 x 8 picture gets 2.0 and becomes 32
    // x 16, and a 256 x 128 one gets 0.25 and becomes 64 x 32. The floor of 1 below keeps a very
    // thin strip from scaling to no height.
    const double scale = std::min({ 2.0, double(side) / size.width(), double(side) / size.height() });
    const QSize scaled(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
    // Enlarged pixels stay sharp squares; reduced pictures are smoothed.
    return plain.scaled(scaled, Qt::IgnoreAspectRatio, scale > 1.0 ? Qt::FastTransformation : Qt::SmoothTransformation);
}

} // namespace pictavo
