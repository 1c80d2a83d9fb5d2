/*
 * Turns the bytes of a saved file into pixels that tests can compare with ==. DecodeSavedFile
 * probes them as a BMP first: a 32-bit one goes to ReadBmp32Pixels, everything else to
 * DecodedByQt.
 */
#include "support/savedpicture.h"

// Qt
#include <QByteArray>
#include <QImage>

#include "interchange/bmpreader.h"
#include "interchange/imageprobes.h"

namespace pictavo::test {

namespace {
bool IsBmp32(const ByteSource& file, const ProbeResult& probe)
{
    return file.read(0, 2) == "BM" && probe.bits == 32;
}

SavedPicture DecodedByQt(const Bytes& file)
{
    const QImage decoded = QImage::fromData(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    if (decoded.isNull())
        return {};
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);
    // Alpha is asked of decoded, not of image: Format_ARGB32 has an alpha channel whatever the
    // source had. Without one qAlpha would give 255, so a is set to 0 instead.
    SavedPicture picture { image.width(), image.height(), decoded.hasAlphaChannel(), {} };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y);
            picture.pixels.push_back(Pixel { static_cast<std::uint8_t>(qRed(rgb)),
                static_cast<std::uint8_t>(qGreen(rgb)), static_cast<std::uint8_t>(qBlue(rgb)),
                static_cast<std::uint8_t>(picture.alpha ? qAlpha(rgb) : 0) });
        }
    return picture;
}
} // namespace

SavedPicture DecodeSavedFile(const Bytes& file)
{
    const ByteSource source = ByteSource::fromBytes(file);
    const ProbeResult probe = ProbeBMP(source);
    if (!IsBmp32(source, probe))
        return DecodedByQt(file);
    return SavedPicture { probe.width, probe.height, true, ReadBmp32Pixels(source, probe) };
}

} // namespace pictavo::test
