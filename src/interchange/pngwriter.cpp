#include "interchange/pngwriter.h"

// libpng
#include <png.h>

// std
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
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

} // namespace

// Blocks are handed out again to the request they fit most closely: one
// picture after another asks for the same blocks, only its rows differ.
struct PngEncoder::RecycledBlocks {
    // Each block starts with its size, so that a free knows it.
    static constexpr std::size_t kHeader = alignof(std::max_align_t);
    // More than one picture asks for; the list never grows, so giving a
    // block back from inside libpng cannot fail.
    static constexpr std::size_t kKept = 64;

    std::vector<std::pair<std::size_t, void*>> idle;

    RecycledBlocks() { idle.reserve(kKept); }
    ~RecycledBlocks()
    {
        for (const auto& [size, start] : idle)
            std::free(start);
    }

    void* take(std::size_t size)
    {
        auto best = idle.end();
        for (auto it = idle.begin(); it != idle.end(); ++it)
            if (it->first >= size && (best == idle.end() || it->first < best->first))
                best = it;
        void* start = nullptr;
        if (best != idle.end()) {
            start = best->second;
            idle.erase(best);
        } else {
            start = std::malloc(kHeader + size);
            if (start == nullptr)
                return nullptr;
            *static_cast<std::size_t*>(start) = size;
        }
        return static_cast<std::byte*>(start) + kHeader;
    }

    void give(void* block)
    {
        if (block == nullptr)
            return;
        void* start = static_cast<std::byte*>(block) - kHeader;
        if (idle.size() == kKept)
            std::free(start);
        else
            idle.emplace_back(*static_cast<std::size_t*>(start), start);
    }
};

namespace {
png_voidp TakeBlock(png_structp png, png_alloc_size_t size)
{
    return static_cast<PngEncoder::RecycledBlocks*>(png_get_mem_ptr(png))->take(size);
}

void GiveBlock(png_structp png, png_voidp block)
{
    static_cast<PngEncoder::RecycledBlocks*>(png_get_mem_ptr(png))->give(block);
}

// Owns the libpng structures; the longjmp out of libpng lands in Encode,
// which holds nothing that needs a destructor.
class PngWriting {
public:
    explicit PngWriting(PngEncoder::RecycledBlocks& blocks)
        : png_(png_create_write_struct_2(
            PNG_LIBPNG_VER_STRING, nullptr, FailPngQuietly, IgnorePngWarning, &blocks, TakeBlock, GiveBlock)),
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

// Rows of 4 bytes a pixel with alpha, else 3.
std::size_t RowBytes(const PngRows& rows)
{
    return static_cast<std::size_t>(rows.width) * (rows.alpha ? 4 : 3);
}
} // namespace

void TakeSavedRows(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels, PngRows& rows)
{
    rows.width = SavedWidth(buffer);
    rows.height = SavedHeight(buffer);
    rows.alpha = withAlpha;
    rows.bytes.resize(RowBytes(rows) * static_cast<std::size_t>(rows.height));
    std::uint8_t* out = rows.bytes.data();
    for (int y = 0; y < rows.height; ++y)
        for (int x = 0; x < rows.width; ++x) {
            const Pixel p = SavedPixel(buffer, x, y, channels);
            *out++ = p.r;
            *out++ = p.g;
            *out++ = p.b;
            if (withAlpha)
                *out++ = p.a;
        }
}

namespace {
// False when libpng gave up.
bool Encode(const PngWriting& writing, const PngRows& rows, Bytes& file)
{
    png_structp png = writing.png();
    png_infop info = writing.info();
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &file, AppendToFile, NothingToFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.width), static_cast<png_uint_32>(rows.height), 8,
        rows.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
        PNG_FILTER_TYPE_DEFAULT);
    png_set_pHYs(png, info, kDotsPerMetre, kDotsPerMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_write_info(png, info);
    const std::size_t rowBytes = RowBytes(rows);
    for (int y = 0; y < rows.height; ++y)
        png_write_row(png, rows.bytes.data() + static_cast<std::size_t>(y) * rowBytes);
    png_write_end(png, nullptr);
    return true;
}
} // namespace

PngEncoder::PngEncoder() : blocks_(std::make_unique<RecycledBlocks>())
{
}

PngEncoder::~PngEncoder() = default;

bool PngEncoder::encode(const PngRows& rows, Bytes& file)
{
    file.clear();
    if (rows.width == 0 || rows.height == 0)
        return false;
    const PngWriting writing(*blocks_);
    return writing.ready() && Encode(writing, rows, file);
}

std::optional<Bytes> PngFileBytes(const PictureBuffer& buffer, bool withAlpha, const ChannelFlags& channels)
{
    PngRows rows;
    TakeSavedRows(buffer, withAlpha, channels, rows);
    Bytes file;
    if (!PngEncoder().encode(rows, file))
        return std::nullopt;
    return file;
}

} // namespace pictavo
