#pragma once
// The file name generated for a numbered picture: its number in decimal
// (4 digits) or upper-case hexadecimal (3 digits), zero-padded when the
// person asks for it.

// std
#include <string>

namespace pictavo {

struct NumberedNameStyle {
    bool hexadecimal = false;
    bool zeroPadded = false;
};

// A longer text is kept whole; a negative number is written in hexadecimal
// as its 16-bit pattern, as the GPF header stores it.
[[nodiscard]] std::string NumberedFileName(int number, NumberedNameStyle style);

} // namespace pictavo
