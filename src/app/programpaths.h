#pragma once
// Where the program finds its configuration, language files and temporary
// folder.

// std
#include <filesystem>
#include <optional>
#include <string>

#include "app/program.h"

namespace pictavo {

// The folder of the running program as the file system names it: Qt's form
// of the name loses bytes that are no UTF-8.
[[nodiscard]] std::filesystem::path ProgramFolder();

// Where an installed program's language files and user guide live.
[[nodiscard]] std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// The configuration file lives beside the program when that folder is
// writable, else in the user's configuration folder; language files are
// looked for in the same place, beside the program and in the installed data
// folder.
[[nodiscard]] ProgramPaths DefaultProgramPaths(const std::filesystem::path& programFolder);

// The paths of a run that reads and writes no configuration: language files
// beside the program and in the installed data folder. Nothing is written to
// find them.
[[nodiscard]] ProgramPaths CommandLineProgramPaths(const std::filesystem::path& programFolder);

// The first of the language folders that holds the file NAME.
[[nodiscard]] std::optional<std::filesystem::path> FolderHolding(const ProgramPaths& paths, const std::string& name);

// The folder of the language file named by the settings, when there is one.
[[nodiscard]] std::optional<std::filesystem::path> LanguageFileFolder(const Program& program);

// Reads the language file named by the settings from the first folder that
// has it; nothing changes when none has (the result is then false).
bool ReadLanguage(Program& program);

} // namespace pictavo
