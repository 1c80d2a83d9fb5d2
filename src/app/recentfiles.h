#pragma once
// The File menu's three most recently opened fullflashes, and the patches
// installed on each.

// std
#include <string>
#include <vector>

#include "app/program.h"

namespace pictavo {

// Puts path at the top of the recent-file entries, its installed patches
// moving with it, and appends them to the configuration file.
void AddRecentFile(Program& program, const std::string& path);

// Remembers the installed patches now shown as those of the open fullflash's
// recent-file entry, in the configuration file too.
void RememberInstalledPatches(Program& program);

// The installed patches remembered for a fullflash; none when it is no
// recent file.
[[nodiscard]] std::vector<std::string> RememberedPatches(const Program& program, const std::string& path);

} // namespace pictavo
