#pragma once
// Draws the picture buffer into the drawing area's raster with the view
// state: channel mask, Alpha view, transparency against the background, zoom.

// Qt
#include <QColor>
#include <QImage>

#include "app/viewcommands.h"
#include "picture/picturebuffer.h"

namespace pictavo {

// The picture at X1 with the view's channels, Alpha view and transparency,
// background where nothing is drawn; a null image for a picture of no pixels.
// The drawing area zooms it.
[[nodiscard]] QImage RenderPicture(const PictureBuffer& picture, const ViewState& view, QColor background);

// The picture at the default view, scaled to fit side x side points but never
// enlarged beyond X2; a null image for a picture of no pixels.
[[nodiscard]] QImage RenderThumbnail(const PictureBuffer& picture, QColor background, int side);

} // namespace pictavo
