#include "interchange/pngpixels.h"

// libpng
#include <png.h>

// std
#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "interchange/pngcodec.h"
#include "interchange/pngquiet.h"

namespace pictavo {

namespace {

struct MemoryInput {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (count > input->bytes.size() - input->position)
        png_error(png, "read past the end of the file");
    std::memcpy(out, input->bytes.data() + input->position, count);
    input->position += count;
}

// Owns the libpng structures; the longjmp out of libpng lands in the
// functions below, which hold nothing that needs a destructor.
class PngReading {
public:
    PngReading()
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailPngQuietly, IgnorePngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    [[nodiscard]] bool ready() const { return png_ != nullptr && info_ != nullptr; }
    [[nodiscard]] png_structp png() const { return png_; }
    [[nodiscard]] png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Room for the ancillary chunks libpng holds or inflates (a colour profile,
// compressed text) beside the picture's own rows.
constexpr png_alloc_size_t kChunkAllowance = png_alloc_size_t { 1024 } * 1024;

// The limits make libpng refuse a larger picture while it reads the header,
// and any chunk that would take more memory than such a picture would at 16
// bits a sample.
void SetLimits(png_structp png, SizeLimit limit)
{
    png_set_user_limits(png, static_cast<png_uint_32>(limit.width), static_cast<png_uint_32>(limit.height));
    png_set_chunk_malloc_max(png,
        kChunkAllowance + static_cast<png_alloc_size_t>(limit.width) * static_cast<png_alloc_size_t>(limit.height) * 8);
}

// Reads the header and sets the transformations to 8-bit RGBA; false when
// libpng refused the file.
bool ReadHeaderAsRgba(PngReading& reading, MemoryInput& input, SizeLimit limit, png_uint_32& width, png_uint_32& height)
{
    png_structp png = reading.png();
    png_infop info = reading.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, &input, ReadFromMemory);
    SetLimits(png, limit);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

bool ReadRows(PngReading& reading, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(reading.png())))
        return false;
    // The chunks after the picture data are not read: a file cut after its
    // last picture row still gives every pixel, as other readers allow.
    png_read_image(reading.png(), rows);
    return true;
}

} // namespace

std::optional<PngPixels> ReadPngPixels(std::span<const std::uint8_t> file, SizeLimit limit)
{
    if (!HasPngSignature(file))
        return std::nullopt;
    PngReading reading;
    if (!reading.ready())
        return std::nullopt;
    MemoryInput input { file };
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!ReadHeaderAsRgba(reading, input, limit, width, height) || !limit.admits(width, height))
        return std::nullopt;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
    if (!ReadRows(reading, rows.data()))
        return std::nullopt;
    PngPixels result { static_cast<int>(width), static_cast<int>(height), std::vector<Pixel>(rgba.size() / 4) };
    for (std::size_t i = 0; i < result.pixels.size(); ++i)
        result.pixels[i] = Pixel { rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3] };
    return result;
}

} // namespace pictavo
