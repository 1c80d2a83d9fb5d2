/*
 * Converts between bytes, numbers and hex text. HexDigitValue decides what counts as a digit for
 * the parsing side, where HexToBytes reads its pairs through HexValue; the writing side draws
 * upper-case digits from one table. Parsing reports no error: it stops at the first character that
 * is no digit and keeps the value so far, zero if there was none.
 */
#include "foundations/hextext.h"

// std
#include <algorithm>
#include <bit>

namespace pictavo {

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The low 32 bits of the hex number the text begins with.
std::uint32_t UnsignedHexValue(std::string_view hex)
{
    std::uint64_t value = 0;
    for (char c : hex) {
        const int digit = HexDigitValue(c);
        if (digit < 0)
            break;
        // Masking at each step lets older digits fall out at the top: 123456789 gives 0x23456789.
        value = ((value << 4) | static_cast<std::uint64_t>(digit)) & 0xFFFFFFFFull;
    }
    return static_cast<std::uint32_t>(value);
}
} // namespace

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsHexDigit(char c)
{
    return HexDigitValue(c) >= 0;
}

std::string BytesToHex(std::string_view bytes, bool reversed)
{
    std::string ordered(bytes);
    // Turns the order of the bytes, not of the digits: 12 34 becomes 3412.
    if (reversed)
        std::reverse(ordered.begin(), ordered.end());
    std::string text;
    text.reserve(ordered.size() * 2);
    for (unsigned char byte : ordered) {
        text.push_back(kHexDigits[byte >> 4]);
        text.push_back(kHexDigits[byte & 0x0F]);
    }
    return text;
}

Bytes HexToBytes(std::string_view hex, bool reversed)
{
    std::string text(hex);
    // An odd count gets a leading zero, so ABC becomes the bytes 0A BC.
    if (text.size() % 2 == 1)
        text.insert(text.begin(), '0');
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<char>(HexValue(text.substr(i, 2)) & 0xFF));
    if (reversed)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

std::int32_t HexValue(std::string_view hex)
{
    const std::uint32_t value = UnsignedHexValue(hex);
    // The value decides the width, not the digit count: FFFF and 0000FFFF both give -1, while
    // 10000 gives 65536.
    if (value <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::string PadZeros(std::string text, int width, bool left)
{
    // Returning here also keeps the subtraction below from wrapping.
    if (static_cast<int>(text.size()) >= width)
        return text;
    const std::string zeros(static_cast<std::size_t>(width) - text.size(), '0');
    return left ? zeros + text : text + zeros;
}

std::string HexText(std::uint64_t value)
{
    return HexText(value, 1);
}

// Width is a minimum and cuts nothing: 0x100 has 9 significant bits, so (9 + 3) / 4 makes 3 digits
// even at width 1. Zero has none and gets its one digit from the constant 1.
std::string HexText(std::uint64_t value, int width)
{
    // The digit count comes from the bit width and every place is filled the
    // same way, so that random values (the names of temporary files) take the
    // same path through here as any other.
    const int digits = std::max({ width, 1, static_cast<int>(std::bit_width(value) + 3) / 4 });
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto place = text.rbegin(); place != text.rend(); ++place) {
        *place = kHexDigits[value & 0x0F];
        value >>= 4;
    }
    return text;
}

} // namespace pictavo
