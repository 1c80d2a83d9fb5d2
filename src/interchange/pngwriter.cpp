#include "interchange/pngwriter.h"

// libpng
#include <png.h>

// std
#include <csetjmp>
#include <vector>

#include "interchange/pngquiet.h"
#include "interchange/savedpixels.h"

namespace pictavo {

namespace {
// The Sub filter at zlib level 3 makes files about the size of libpng's
// adaptive filters at the default level in half the time; the encoding is
// most of the time of a folder export.
constexpr int kCompressionLevel = 3;
// 100 dots per inch, the resolution Qt gave the PNG files written before.
constexpr png_uint_32 kDotsPerMetre = 3937;

void AppendToFile(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

void NothingToFlush(png_structp)
{
}

// Owns the libpng structures; the longjmp out of libpng lands in Encode,
// which holds nothing that needs a destructor.
class PngWriting {
public:
    PngWriting()
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPngQuietly, IgnorePngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PngWriting() { png_destroy_write_struct(&png_, &info_); }
    PngWriting(const PngWriting&) = delete;
    PngWriting& operator=(const PngWriting&) = delete;

    [[nodiscard]] bool ready() const { return png_ != nullptr && info_ != nullptr; }
    [[nodiscard]] png_structp png() const { return png_; }
    [[nodiscard]] png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

struct SavedRows {
    int width = 0;
    int height = 0;
    int channels = 0; // 4 with alpha (RGBA), else 3 (RGB)
    std::vector<png_byte> bytes; // row after row from the top

    [[nodiscard]] const png_byte* row(int y) const
    {
        return bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width * channels);
    }
};

SavedRows RowsOf(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    SavedRows rows { SavedWidth(buffer), SavedHeight(buffer), withAlpha ? 4 : 3, {} };
    rows.bytes.resize(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(rows.height)
        * static_cast<std::size_t>(rows.channels));
    png_byte* out = rows.bytes.data();
    for (int y = 0; y < rows.height; ++y)
        for (int x = 0; x < rows.width; ++x) {
            const Pixel p = SavedPixel(buffer, x, y, channels);
            *out++ = p.r;
            *out++ = p.g;
            *out++ = p.b;
            if (withAlpha)
                *out++ = p.a;
        }
    return rows;
}

// False when libpng gave up.
bool Encode(const PngWriting& writing, const SavedRows& rows, Bytes& file)
{
    png_structp png = writing.png();
    png_infop info = writing.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &file, AppendToFile, NothingToFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), 8,
        rows.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, kDotsPerMetre, kDotsPerMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    for (int y = 0; y < rows.height; ++y)
        png_write_row(png, rows.row(y));
    png_write_end(png, nullptr);
    return true;
}
} // namespace

std::optional<Bytes> PngFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    const SavedRows rows = RowsOf(buffer, withAlpha, channels);
    const PngWriting writing;
    if (rows.width == 0 || rows.height == 0 || !writing.ready())
        return std::nullopt;
    Bytes file;
    if (!Encode(writing, rows, file))
        return std::nullopt;
    return file;
}

} // namespace pictavo
