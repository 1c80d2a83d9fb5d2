#pragma once
// The file names generated for list entries: the entry's position in decimal
// or hexadecimal digits, padded with zeros as the settings say.

// std
#include <string>

#include "settings/settings.h"

namespace pictavo {

// Entry 10 gives "0010", "00A", "10" or "A".
[[nodiscard]] std::string NumberedFileName(int number, const Settings& settings);

} // namespace pictavo
