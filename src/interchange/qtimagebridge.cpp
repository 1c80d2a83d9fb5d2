#include "interchange/qtimagebridge.h"

// Qt
#include <QImageReader>
#include <QImageWriter>
#include <QString>

#include "foundations/fileio.h"
#include "foundations/pathtext.h"
#include "interchange/bmpreader.h"
#include "interchange/bmpwriter.h"
#include "interchange/imageprobes.h"

namespace pictavo {

namespace {
QString QtPath(const std::filesystem::path& path)
{
    return QString::fromStdString(PathText(path));
}

Pixel PixelOf(QRgb rgb, bool withAlpha)
{
    return Pixel { static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
        static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(withAlpha ? qAlpha(rgb) : 0) };
}

// Qt reads a 32-bit BI_RGB bitmap without its alpha, so those are read here.
std::optional<QImage> ReadBmp32WithAlpha(const std::filesystem::path& bmp)
{
    const std::optional<ByteSource> file = ByteSource::openFile(bmp);
    if (!file)
        return std::nullopt;
    const ProbeResult probe = ProbeBMP(*file);
    const std::vector<Pixel> pixels = ReadBmp32Pixels(*file, probe);
    if (pixels.empty())
        return std::nullopt;
    QImage image(probe.width, probe.height, QImage::Format_ARGB32);
    for (int y = 0; y < probe.height; ++y)
        for (int x = 0; x < probe.width; ++x) {
            const Pixel& p = pixels[PixelIndex(x, y, probe.width)];
            image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
        }
    return image;
}
} // namespace

std::optional<QImage> DecodeFirstImage(const std::filesystem::path& path)
{
    QImageReader reader(QtPath(path));
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

ImageConversion ConvertToBmpFile(const std::filesystem::path& input, const std::filesystem::path& bmp, bool withAlpha)
{
    const std::optional<QImage> decoded = DecodeFirstImage(input);
    if (!decoded)
        return ImageConversion::InputUnreadable;
    const QImage image = decoded->convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const Bytes file = BmpFileBytes(
        image.width(), image.height(), withAlpha, [&](int x, int y) { return PixelOf(image.pixel(x, y), withAlpha); });
    return WriteWholeFile(bmp, file) ? ImageConversion::Written : ImageConversion::OutputNotWritten;
}

bool ConvertBmpToPngFile(const std::filesystem::path& bmp, const std::filesystem::path& png, bool withAlpha)
{
    const std::optional<QImage> image = withAlpha ? ReadBmp32WithAlpha(bmp) : DecodeFirstImage(bmp);
    if (!image)
        return false;
    QImageWriter writer(QtPath(png), "png");
    return writer.write(image->convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB888));
}

} // namespace pictavo
