#pragma once
// The configuration file Pictavo.ini: key=value lines, CR LF, no sections.

// std
#include <filesystem>

#include "settings/settings.h"

namespace pictavo {

// Fills the settings from the keys the file holds; keys it does not hold keep
// their values. A missing file is first written from the settings. True when
// the file named the transparency.
bool ReadConfigurationFile(const std::filesystem::path& path, Settings& settings);

// Replaces the file with the settings; lines of keys this program does not
// know stay.
void WriteConfigurationFile(const std::filesystem::path& path, const Settings& settings);

// Sets the window placement lines of an existing file, every other line kept.
void WriteWindowPlacement(const std::filesystem::path& path, const WindowPlacement& placement);
// Sets whether the file-type question comes at start, every other line kept.
void WriteOfferFileTypes(const std::filesystem::path& path, bool offer);

// Appends the recent files in use as MRU lines, and puts their installed
// patches in place of the lines that named them before.
void AppendRecentFiles(const std::filesystem::path& path, const RecentFiles& recentFiles);

} // namespace pictavo
