/*
 * Builds a whole GIF in memory in file order: header, colour table, one image, trailer. The pixel
 * codes are first collected in a string of their own, because the format stores them in blocks
 * that each begin with a length byte.
 */
#include "demo/smallgif.h"

namespace pictavo {

Bytes SmallGif(
    int width, int height, const std::vector<std::uint32_t>& paletteRgb, const std::vector<std::uint8_t>& indices)
{
    constexpr int kMinimumCodeSize = 7; // 128 colours, 8-bit codes
    constexpr char kClear = '\x80';
    constexpr char kEnd = '\x81';
    // After a clear code, 120 pixel codes add entries up to 248: the codes
    // never outgrow 8 bits.
    constexpr std::size_t kCodesPerClear = 120;
    Bytes gif = "GIF89a";
    gif += LittleEndianBytes(static_cast<std::uint16_t>(width), 2)
        + LittleEndianBytes(static_cast<std::uint16_t>(height), 2);
    // The length is given because the text holds zero bytes. The first byte announces a table of
    // 128 colours, so the loop below must write exactly that many, filling up a short palette.
    gif += Bytes("\xF6\x00\x00", 3);
    for (int i = 0; i < 128; ++i) {
        const std::uint32_t rgb
            = i < static_cast<int>(paletteRgb.size()) ? paletteRgb[static_cast<std::size_t>(i)] : 0x101010;
        gif += static_cast<char>(rgb >> 16);
        gif += static_cast<char>(rgb >> 8);
        gif += static_cast<char>(rgb);
    }
    gif += '\x2C';
    gif += ZeroBytes(4);
    gif += LittleEndianBytes(static_cast<std::uint16_t>(width), 2)
        + LittleEndianBytes(static_cast<std::uint16_t>(height), 2);
    gif += '\0';
    gif += static_cast<char>(kMinimumCodeSize);
    Bytes codes;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kCodesPerClear == 0)
            codes += kClear;
        // The mask keeps a pixel from being read as the clear or end code.
        codes += static_cast<char>(indices[i] & 0x7F);
    }
    codes += kEnd;
    // A block's length must fit one byte: 300 pixels make 3 clear codes, 300 pixel codes and an
    // end code, stored as blocks of 255 and 49.
    for (std::size_t at = 0; at < codes.size(); at += 255) {
        const Bytes block = codes.substr(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += Bytes("\x00\x3B", 2);
    return gif;
}

} // namespace pictavo
