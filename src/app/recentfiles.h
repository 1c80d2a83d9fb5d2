#pragma once
// The File menu's three most recently opened fullflashes.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// Puts path at the top of the recent-file entries and appends them to the
// configuration file.
void AddRecentFile(Program& program, const std::string& path);

} // namespace pictavo
