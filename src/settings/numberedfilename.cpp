/*
 * Writes a picture's number as text in the base and padding that the style asks for.
 */
#include "settings/numberedfilename.h"

#include "foundations/hextext.h"

namespace pictavo {

std::string NumberedFileName(int number, NumberedNameStyle style)
{
    if (style.hexadecimal) {
        // Going through 16 bits keeps a negative number short: -1 becomes 65535, written FFFF.
        const auto value = number < 0 ? static_cast<std::uint16_t>(number) : static_cast<std::uint64_t>(number);
        const std::string hex = HexText(value);
        return style.zeroPadded ? PadZeros(hex, 3, true) : hex;
    }
    const std::string decimal = std::to_string(number);
    return style.zeroPadded ? PadZeros(decimal, 4, true) : decimal;
}

} // namespace pictavo
