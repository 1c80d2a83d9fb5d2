#include "interchange/pngwriter.h"

// Qt
#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include "interchange/savedpixels.h"

namespace pictavo {

namespace {
// Qt writes an ARGB32 image as an RGBA PNG and an RGB888 one as an RGB PNG.
QImage SavedImage(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    QImage image(SavedWidth(buffer), SavedHeight(buffer), withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = SavedPixel(buffer, x, y, channels);
            if (withAlpha) {
                reinterpret_cast<QRgb*>(line)[x] = qRgba(p.r, p.g, p.b, p.a);
                continue;
            }
            uchar* rgb = line + 3 * x;
            rgb[0] = p.r;
            rgb[1] = p.g;
            rgb[2] = p.b;
        }
    }
    return image;
}
} // namespace

std::optional<Bytes> PngFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    const QImage image = SavedImage(buffer, withAlpha, channels);
    if (image.isNull())
        return std::nullopt;
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "png");
    if (!writer.write(image))
        return std::nullopt;
    const QByteArray& file = device.data();
    return Bytes(file.constData(), static_cast<std::size_t>(file.size()));
}

} // namespace pictavo
