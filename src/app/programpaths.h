#pragma once
// Where the program finds its configuration, language files and temporary
// folder.

// std
#include <filesystem>

#include "app/program.h"

namespace pictavo {

// Where an installed program's language files and user guide live.
[[nodiscard]] std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// The configuration file lives beside the program when that folder is
// writable, else in the user's configuration folder; language files are
// looked for in the same place, beside the program and in the installed data
// folder.
[[nodiscard]] ProgramPaths DefaultProgramPaths(const std::filesystem::path& programFolder);

// Reads the language file named by the settings from the first folder that
// has it; nothing changes when none has (the result is then false).
bool ReadLanguage(Program& program);

} // namespace pictavo
