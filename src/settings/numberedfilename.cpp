#include "settings/numberedfilename.h"

#include "foundations/hextext.h"

namespace pictavo {

std::string NumberedFileName(int number, const Settings& settings)
{
    if (settings.HEXFilename) {
        const auto value = number < 0 ? static_cast<std::uint16_t>(number) : static_cast<std::uint64_t>(number);
        const std::string hex = HexText(value);
        return settings.ZeroFilename ? PadZeros(hex, 3, true) : hex;
    }
    const std::string decimal = std::to_string(number);
    return settings.ZeroFilename ? PadZeros(decimal, 4, true) : decimal;
}

} // namespace pictavo
