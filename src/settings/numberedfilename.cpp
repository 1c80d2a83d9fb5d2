#include "settings/numberedfilename.h"

#include "foundations/basiccalculations.h"

namespace pictavo {

std::string NumberedFileName(int number, const Settings& settings)
{
    const std::string digits
        = settings.HEXFilename ? HexText(static_cast<std::uint64_t>(number)) : std::to_string(number);
    const int width = settings.HEXFilename ? 3 : 4;
    return settings.ZeroFilename ? PadZeros(digits, width, true) : digits;
}

} // namespace pictavo
