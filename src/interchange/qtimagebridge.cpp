#include "interchange/qtimagebridge.h"

// Qt
#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "foundations/bytesource.h"
#include "foundations/filewriter.h"
#include "interchange/bmpwriter.h"
#include "interchange/pngcodec.h"
#include "interchange/pngpixels.h"

namespace pictavo {

namespace {
Pixel PixelOf(QRgb rgb, bool withAlpha)
{
    return Pixel { static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
        static_cast<std::uint8_t>(qBlue(rgb)), static_cast<std::uint8_t>(withAlpha ? qAlpha(rgb) : 0) };
}

ImageConversion WritePngAsBmpFile(
    std::span<const std::uint8_t> png, const std::filesystem::path& bmp, bool withAlpha, SizeLimit limit)
{
    const std::optional<PngPixels> decoded = ReadPngPixels(png, limit);
    if (!decoded)
        return ImageConversion::InputUnreadable;
    const Bytes file
        = BmpFileBytes(decoded->width, decoded->height, withAlpha, [&](int x, int y) { return decoded->at(x, y); });
    return WriteFileSafely(bmp, file) == WriteStatus::Written ? ImageConversion::Written
                                                              : ImageConversion::OutputNotWritten;
}

// Qt's own limit, in whole megabytes, as a second guard behind the size
// check: four bytes a pixel of the largest picture taken, rounded up.
int AllocationLimitMegabytes(SizeLimit limit)
{
    constexpr std::int64_t kMegabyte = std::int64_t { 1024 } * 1024;
    const std::int64_t bytes = static_cast<std::int64_t>(limit.width) * limit.height * 4;
    return static_cast<int>((bytes + kMegabyte - 1) / kMegabyte);
}
} // namespace

DecodedImage DecodeFirstImage(const std::filesystem::path& path, SizeLimit limit)
{
    // Read here rather than by Qt, so that a name in any bytes opens and only
    // a regular file is read.
    const std::optional<ByteSource> file = ByteSource::openFile(path);
    if (!file)
        return {};
    const std::span<const std::uint8_t> bytes = file->view();
    QByteArray data
        = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(AllocationLimitMegabytes(limit));
    // The header's size, read before any pixel: no decoder starts on a
    // picture the caller would refuse. The allocation limit stands behind it
    // for a file whose header says less than its decoder makes of it.
    const QSize size = reader.size();
    if (size.isValid() && !limit.admits(size.width(), size.height()))
        return { DecodedImage::Status::TooLarge, {} };
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return { DecodedImage::Status::Decoded, std::move(image) };
}

ImageConversion ConvertToBmpFile(
    const std::filesystem::path& input, const std::filesystem::path& bmp, bool withAlpha, SizeLimit limit)
{
    if (const std::optional<ByteSource> file = ByteSource::openFile(input); file && HasPngSignature(file->view()))
        return WritePngAsBmpFile(file->view(), bmp, withAlpha, limit);
    const DecodedImage decoded = DecodeFirstImage(input, limit);
    if (decoded.status != DecodedImage::Status::Decoded)
        return ImageConversion::InputUnreadable;
    const QImage image = decoded.image.convertToFormat(withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const Bytes file = BmpFileBytes(
        image.width(), image.height(), withAlpha, [&](int x, int y) { return PixelOf(image.pixel(x, y), withAlpha); });
    return WriteFileSafely(bmp, file) == WriteStatus::Written ? ImageConversion::Written
                                                              : ImageConversion::OutputNotWritten;
}

} // namespace pictavo
