/*
 * Assembles BMP and GIF files and the parts of PNG files byte by byte from pixels or palette
 * indices. BMP and GIF numbers go through Put, low byte first, and PNG numbers through
 * PutBigEndian. BuildBmp derives a palette from the pixels for depths up to 8 bits, while BuildGif
 * takes its palette and indices from the caller. A PNG is left to the caller to join from the
 * signature and chunks.
 */
#include "support/picturefiles.h"

// std
#include <algorithm>
#include <stdexcept>

namespace pictavo::test {

namespace {
void Put(Bytes& bytes, std::uint64_t value, int count)
{
    bytes += LittleEndianBytes(value, count);
}

void PutBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Alpha is ignored, because a BMP palette entry holds only a colour here.
bool SameColour(const Rgba& a, const Rgba& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Colours stand in order of first appearance, so the first pixel has index 0. More than 2^bits
// colours throw, for instance a 17th at 4 bits.
std::vector<Rgba> PaletteOf(const std::vector<Rgba>& pixels, int bits)
{
    std::vector<Rgba> palette;
    for (const Rgba& p : pixels)
        if (std::none_of(palette.begin(), palette.end(), [&](const Rgba& q) { return SameColour(p, q); }))
            palette.push_back(p);
    if (palette.size() > (1u << bits))
        throw std::invalid_argument("too many colours for the palette");
    return palette;
}

// A colour that isn't in the palette gives palette.size(), so the palette must come from the same
// pixels.
int IndexOf(const std::vector<Rgba>& palette, const Rgba& p)
{
    return static_cast<int>(std::find_if(palette.begin(), palette.end(), [&](const Rgba& q) {
        return SameColour(p, q);
    }) - palette.begin());
}

Bytes PackedRow(int bits, const std::vector<Rgba>& palette, const std::vector<Rgba>& pixels, int width, int y)
{
    Bytes row;
    int accumulator = 0;
    int filled = 0;
    for (int x = 0; x < width; ++x) {
        const Rgba& p = pixels[static_cast<std::size_t>(x + width * y)];
        switch (bits) {
        case 16:
            // Keeps the top 5 bits of each channel, red highest: pure red becomes 31 << 10, or
            // 0x7C00. The continue then moves to the next pixel, past the index packing below.
            Put(row, static_cast<std::uint64_t>(((p.r >> 3) << 10) | ((p.g >> 3) << 5) | (p.b >> 3)), 2);
            continue;
        case 24:
            row += { static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r) };
            continue;
        case 32:
            row += { static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), static_cast<char>(p.a) };
            continue;
        default:
            break;
        }
        // The leftmost pixel ends in the highest bits: at 4 bits, indices 3 and 5 give 0x35.
        accumulator = (accumulator << bits) | IndexOf(palette, p);
        filled += bits;
        // The exact comparison needs a depth that divides 8, such as 1, 4 or 8.
        if (filled == 8) {
            row += static_cast<char>(accumulator);
            accumulator = 0;
            filled = 0;
        }
    }
    // Moves a partial last byte up to the high bits: three 1-bit pixels 1, 0, 1 become 0xA0.
    if (filled > 0)
        row += static_cast<char>(accumulator << (8 - filled));
    // BMP rows take a multiple of 4 bytes: five 24-bit pixels fill 15 and get one more.
    while (row.size() % 4 != 0)
        row += '\0';
    return row;
}

// The CRC that PNG chunks use, computed bit by bit, low bit first, with the reflected polynomial.
std::uint32_t Crc32(const Bytes& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// LZW codes of a GIF image with code size 2: a clear code before every two
// pixels keeps every code 3 bits wide, which any decoder reads.
Bytes GifImageData(const std::vector<int>& indices)
{
    std::vector<int> codes;
    // Indices must be 0 to 3, since 4 is the clear code and 5 the end code. Indices 1, 2, 3 give
    // the codes 4, 1, 2, 4, 3, 5.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indices[i]);
    }
    codes.push_back(5);
    Bytes packed;
    int accumulator = 0;
    int filled = 0;
    for (int code : codes) {
        // GIF packs codes from the low bit up: 4, 1, 2 make 4 + 8 + 128, so the first byte is 0x8C
        // and the ninth bit carries over.
        accumulator |= code << filled;
        filled += 3;
        while (filled >= 8) {
            packed += static_cast<char>(accumulator & 0xFF);
            accumulator >>= 8;
            filled -= 8;
        }
    }
    if (filled > 0)
        packed += static_cast<char>(accumulator & 0xFF);
    Bytes data(1, '\x02');
    // A block's length is one byte, so it holds at most 255 bytes; the zero length after the loop
    // ends the data.
    for (std::size_t start = 0; start < packed.size(); start += 255) {
        const Bytes block = packed.substr(start, 255);
        data += static_cast<char>(block.size());
        data += block;
    }
    data += '\0';
    return data;
}
} // namespace

Bytes BuildBmp(int bits, int width, int height, const std::vector<Rgba>& pixels)
{
    const int rows = std::abs(height);
    const std::vector<Rgba> palette = bits <= 8 ? PaletteOf(pixels, bits) : std::vector<Rgba> {};
    const int paletteEntries = bits <= 8 ? (1 << bits) : 0;
    Bytes data;
    // Pixels come top row first. A positive height stores the rows bottom-up, as BMP expects, and
    // a negative one keeps them top-down.
    for (int i = 0; i < rows; ++i)
        data += PackedRow(bits, palette, pixels, width, height < 0 ? i : rows - 1 - i);
    // 14 bytes of file header, 40 of info header and 4 per palette entry: 1078 at 8 bits.
    const std::uint32_t offset = 54 + 4 * paletteEntries;
    Bytes file = "BM";
    Put(file, offset + data.size(), 4);
    Put(file, 0, 4);
    Put(file, offset, 4);
    Put(file, 40, 4);
    Put(file, static_cast<std::uint32_t>(width), 4);
    Put(file, static_cast<std::uint32_t>(height), 4);
    Put(file, 1, 2);
    Put(file, static_cast<std::uint64_t>(bits), 2);
    Put(file, 0, 4);
    Put(file, data.size(), 4);
    Put(file, 2835, 4);
    Put(file, 2835, 4);
    Put(file, static_cast<std::uint64_t>(paletteEntries), 4);
    Put(file, 0, 4);
    for (int i = 0; i < paletteEntries; ++i) {
        // The table has its full 2^bits entries even when fewer colours occur, because the data
        // offset counts them so.
        const Rgba p = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : Rgba {};
        file += { static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r), '\0' };
    }
    return file + data;
}

Bytes BuildGif(const std::string& version, int width, int height, const std::vector<Rgba>& palette,
    const std::vector<int>& indices)
{
    Bytes file = "GIF" + version;
    Put(file, static_cast<std::uint64_t>(width), 2);
    Put(file, static_cast<std::uint64_t>(height), 2);
    file += '\xF1'; // global colour table of 4 entries
    file += '\0';
    file += '\0';
    for (int i = 0; i < 4; ++i) {
        // A short palette is filled up to the four declared entries, and colours past the fourth
        // are dropped.
        const Rgba p = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : Rgba {};
        file += { static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b) };
    }
    file += ',';
    Put(file, 0, 2);
    Put(file, 0, 2);
    Put(file, static_cast<std::uint64_t>(width), 2);
    Put(file, static_cast<std::uint64_t>(height), 2);
    file += '\0';
    file += GifImageData(indices);
    file += ';';
    return file;
}

Bytes PngChunk(const std::string& type, const Bytes& data)
{
    Bytes chunk;
    PutBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    // The CRC covers type and data, while the length before them counts the data alone.
    const Bytes body = type + data;
    chunk += body;
    PutBigEndian(chunk, Crc32(body));
    return chunk;
}

Bytes PngSignature()
{
    return "\x89PNG\r\n\x1A\n";
}

Bytes IhdrData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType)
{
    Bytes data;
    PutBigEndian(data, width);
    PutBigEndian(data, height);
    data += static_cast<char>(bitDepth);
    data += static_cast<char>(colourType);
    // Compression, filter and interlace methods, all zero, complete the 13 bytes of the header.
    data += Bytes(3, '\0');
    return data;
}

} // namespace pictavo::test
