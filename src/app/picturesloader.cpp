/*
 * Loads a picture file in two stages: a probe reads kind, size and depth from the header, then a
 * decode writes the pixels into the program's picture buffer. A PNG is converted to a temporary
 * BMP after its probe, and that copy is probed and decoded in its place, while messages go on
 * naming the file asked for. A BMP of 32 bits has a reader that keeps alpha; other pictures go
 * through the general decoder. Width, height and caption are set only once the decode has
 * succeeded.
 */
#include "app/picturesloader.h"

// std
#include <algorithm>
#include <optional>

#include "app/imageconverter.h"
#include "app/pictureview.h"
#include "foundations/bytesource.h"
#include "foundations/pathtext.h"
#include "interchange/bmpreader.h"
#include "interchange/imageprobes.h"
#include "interchange/pngcodec.h"
#include "interchange/qtimagebridge.h"
#include "interchange/sizelimit.h"

namespace pictavo {

namespace {
enum class FileKind { Bmp, Gif, Jpeg, Png, Unknown };

struct Probed {
    FileKind kind = FileKind::Unknown;
    ProbeResult size;
    int colourType = 0; // PNG only
};

FileKind KindOf(const ByteSource& file)
{
    const std::uint8_t first = file.at(0);
    const std::uint8_t second = file.at(1);
    if (first == 'B' && second == 'M')
        return FileKind::Bmp;
    if (first == 'G' && second == 'I')
        return FileKind::Gif;
    if (first == 0xFF && second == 0xD8)
        return FileKind::Jpeg;
    if (first == 0x89 && second == 0x50)
        return FileKind::Png;
    return FileKind::Unknown;
}

// Notices go to the status line and leave the result alone; a remark of another tone is shown as a
// message and makes it true. True so means that the person has been told already, and ProbePNG
// then adds no second message for an incomplete file.
bool ShowRemarks(Program& program, const PngInfo& info)
{
    bool stopped = false;
    for (const PngRemark& remark : info.remarks) {
        if (remark.tone == MessageTone::Notice) {
            program.prompter.status(remark.text);
        } else {
            program.showMessage(remark.text, {}, remark.tone);
            stopped = true;
        }
    }
    return stopped;
}

// nullopt after the message that the file is cut off; a wrong signature still
// goes on to the converter with the size 0 x 0.
std::optional<ProbeResult> ProbePNG(Program& program, const ByteSource& file, const std::string& path, int& colourType)
{
    const PngInfo info = ReadPNG(file);
    if (!ShowRemarks(program, info) && !info.complete) {
        program.showUnreadablePicture(path);
        return std::nullopt;
    }
    colourType = info.colourType;
    ProbeResult result;
    // Capped before the cast: a width of 3,000,000,000 would turn negative as an int, while
    // INT32_MAX stays positive and is refused as too large.
    result.width = static_cast<int>(std::min<std::uint32_t>(info.width, INT32_MAX));
    result.height = static_cast<int>(std::min<std::uint32_t>(info.height, INT32_MAX));
    result.bits = info.bitDepth;
    return result;
}

// nullopt when the load has already stopped at a message, which names
// shownPath: the person's file, also when path is its converted copy.
std::optional<Probed> Probe(Program& program, const std::string& path, const std::string& shownPath)
{
    const std::optional<ByteSource> file = ByteSource::openFile(TextPath(path));
    if (!file) {
        program.showMissingFile(shownPath);
        return std::nullopt;
    }
    Probed probed;
    probed.kind = KindOf(*file);
    switch (probed.kind) {
    case FileKind::Bmp:
        probed.size = ProbeBMP(*file);
        // Checked during the probe, so a BMP cut off in its pixel data is refused before the
        // buffer is touched.
        if (!BmpPixelDataComplete(*file, probed.size)) {
            program.showUnreadablePicture(shownPath);
            return std::nullopt;
        }
        break;
    case FileKind::Gif:
        probed.size = ProbeGIF(*file);
        break;
    case FileKind::Jpeg:
        probed.size = ProbeJPEG(*file);
        // Serves the caption alone: Decode looks at the depth of a BMP only.
        probed.size.bits = 24;
        break;
    case FileKind::Png: {
        if (!ConverterAvailable(program))
            return std::nullopt;
        const std::optional<ProbeResult> size = ProbePNG(program, *file, shownPath, probed.colourType);
        if (!size)
            return std::nullopt;
        probed.size = *size;
        break;
    }
    // Not an end of the load: the file goes on to the general decoder, which finds out whether it
    // can be read.
    case FileKind::Unknown:
        break;
    }
    return probed;
}

void ShowTooLarge(Program& program)
{
    program.showMessage(program.text("str_LarPic") + "!");
}

bool FitsTheBuffer(Program& program, const ProbeResult& size)
{
    if (kLoadableSize.admits(size.width, size.height))
        return true;
    ShowTooLarge(program);
    return false;
}

// Probes the file, and a PNG once more after it has been converted to BMP.
std::optional<Probed> ProbeLoadable(Program& program, const std::string& path, std::string& decodedPath)
{
    std::optional<Probed> probed = Probe(program, path, path);
    if (!probed || !FitsTheBuffer(program, probed->size))
        return std::nullopt;
    decodedPath = path;
    if (probed->kind != FileKind::Png)
        return probed;
    const std::optional<std::filesystem::path> bmp = ConvertPngToTempBmp(program, path, probed->colourType);
    if (!bmp)
        return std::nullopt;
    decodedPath = PathText(*bmp);
    // The copy needs a probe of its own, since kind and depth choose the reader: only as a BMP of
    // 32 bits does it reach LoadBmp32 and keep its alpha. The size is held against the limits
    // again too.
    probed = Probe(program, decodedPath, path);
    if (!probed || !FitsTheBuffer(program, probed->size))
        return std::nullopt;
    return probed;
}

// Without a channel flag the whole pixel is replaced; with one or more, only the flagged channels
// are, and the others keep what the buffer held. With alpha alone flagged, loading (1, 2, 3, 255)
// over (10, 20, 30, 0) leaves (10, 20, 30, 255).
void PutPixel(Pixel& target, const Pixel& loaded, const ChannelFlags& channels)
{
    if (!channels.any()) {
        target = loaded;
        return;
    }
    if (channels.red)
        target.r = loaded.r;
    if (channels.green)
        target.g = loaded.g;
    if (channels.blue)
        target.b = loaded.b;
    if (channels.alpha)
        target.a = loaded.a;
}

bool LoadBmp32(Program& program, const std::string& path, const ProbeResult& size)
{
    const std::optional<ByteSource> file = ByteSource::openFile(TextPath(path));
    if (!file)
        return false;
    const std::vector<Pixel> pixels = ReadBmp32Pixels(*file, size);
    // The loop below indexes the vector by the probed size, so the count has to match exactly: 100
    // x 50 needs 5000 pixels. A mismatch returns before the first pixel is written, which leaves
    // the buffer as it was.
    if (pixels.size() != static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
        return false;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            PutPixel(program.picture.at(x, y), pixels[PixelIndex(x, y, size.width)], program.settings.channels);
    program.picture.alpha = true;
    return true;
}

// Unreadable still needs its message, which PicturesLoader shows; Refused means the message about
// the size has been shown, so none may follow.
enum class Decoded { Loaded, Unreadable, Refused };

// The header probes know the usual frame headers only; a picture they find no
// size in (a JPEG with another frame kind, say) takes the size its decoder
// found, under the same limits.
Decoded TakeDecodedSize(Program& program, ProbeResult& size, const QImage& image)
{
    if (size.width != 0 || size.height != 0)
        return Decoded::Loaded;
    size.width = image.width();
    size.height = image.height();
    if (size.width == 0 || size.height == 0)
        return Decoded::Unreadable;
    return FitsTheBuffer(program, size) ? Decoded::Loaded : Decoded::Refused;
}

// Whole pixels, in channel mode too: the general decoder knows no alpha.
Decoded LoadDecoded(Program& program, const std::string& path, ProbeResult& size)
{
    const DecodedImage decoded = DecodeFirstImage(TextPath(path), kLoadableSize);
    if (decoded.status == DecodedImage::Status::TooLarge) {
        ShowTooLarge(program);
        return Decoded::Refused;
    }
    if (decoded.status == DecodedImage::Status::Unreadable)
        return Decoded::Unreadable;
    const QImage& image = decoded.image;
    if (const Decoded sized = TakeDecodedSize(program, size, image); sized != Decoded::Loaded)
        return sized;
    const QRect area = image.rect();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            // The loop runs over the probed size, which can differ from the decoded one, and
            // QImage::pixel must not be asked outside the image. A header of 100 x 50 with a
            // decoded image of 100 x 40 gets rows 40 to 49 in white; a larger image is cut.
            const QRgb rgb = area.contains(x, y) ? image.pixel(x, y) : qRgb(255, 255, 255);
            program.picture.at(x, y) = Pixel { static_cast<std::uint8_t>(qRed(rgb)),
                static_cast<std::uint8_t>(qGreen(rgb)), static_cast<std::uint8_t>(qBlue(rgb)), 0 };
        }
    program.picture.alpha = false;
    return Decoded::Loaded;
}

Decoded Decode(Program& program, const std::string& path, Probed& probed)
{
    // LoadBmp32 casts both sides to std::size_t, where a negative one would become a huge count.
    if (probed.size.width < 0 || probed.size.height < 0)
        return Decoded::Unreadable;
    if (probed.kind == FileKind::Bmp && probed.size.bits == 32)
        return LoadBmp32(program, path, probed.size) ? Decoded::Loaded : Decoded::Unreadable;
    return LoadDecoded(program, path, probed.size);
}

} // namespace

CommandResult PicturesLoader(Program& program, const std::string& path)
{
    // Declared ahead of the probe so that it lives until the decode has read the temporary BMP,
    // and goes on each return, a stopped load included.
    const ConverterFilesCleanup cleanup(program);
    std::string decodedPath;
    std::optional<Probed> probed = ProbeLoadable(program, path, decodedPath);
    if (!probed)
        return CommandResult::stopped();
    if (const Decoded decoded = Decode(program, decodedPath, *probed); decoded != Decoded::Loaded) {
        if (decoded == Decoded::Unreadable)
            program.showUnreadablePicture(path);
        return CommandResult::stopped();
    }
    int width = probed->size.width;
    int height = probed->size.height;
    // Channel mode lays the loaded picture over the one in the buffer, so the result spans the
    // larger of both in each direction: 50 x 80 over 100 x 40 gives 100 x 80.
    if (program.settings.channels.any()) {
        width = std::max<int>(width, program.picture.width);
        height = std::max<int>(height, program.picture.height);
    }
    program.show({ std::nullopt, {}, width, height, std::nullopt, 0, probed->size.bits });
    // The loaded size has passed the limits by now, so the cast to 16 bits loses nothing. Both
    // fields are set before DrawPicture, since the drawing is of the buffer as it stands then.
    program.picture.width = static_cast<std::int16_t>(width);
    program.picture.height = static_cast<std::int16_t>(height);
    DrawPicture(program);
    return CommandResult::completed();
}

} // namespace pictavo
