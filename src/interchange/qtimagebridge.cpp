#include "interchange/qtimagebridge.h"

// Qt
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "interchange/bmpwriter.h"
#include "interchange/pngcodec.h"
#include "interchange/pngpixels.h"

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

ImageConversion WritePngAsBmpFile(std::span<const std::uint8_t> png, const std::filesystem::path& bmp, bool withAlpha)
{
    const std::optional<PngPixels> decoded = ReadPngPixels(png);
    if (!decoded)
        return ImageConversion::InputUnreadable;
    const Bytes file
        = BmpFileBytes(decoded->width, decoded->height, withAlpha, [&](int x, int y) { return decoded->at(x, y); });
    return WriteFileSafely(bmp, file) == WriteStatus::Written ? ImageConversion::Written
                                                              : ImageConversion::OutputNotWritten;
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
    if (const std::optional<ByteSource> file = ByteSource::openFile(input); file && HasPngSignature(file->view()))
        return WritePngAsBmpFile(file->view(), bmp, withAlpha);
    const std::optional<QImage> decoded = DecodeFirstImage(input);
    if (!decoded)
        return ImageConversion::InputUnreadable;
    const QImage image = decoded->convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const Bytes file = BmpFileBytes(
        image.width(), image.height(), withAlpha, [&](int x, int y) { return PixelOf(image.pixel(x, y), withAlpha); });
    return WriteFileSafely(bmp, file) == WriteStatus::Written ? ImageConversion::Written
                                                              : ImageConversion::OutputNotWritten;
}

} // namespace pictavo
