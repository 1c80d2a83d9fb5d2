#pragma once
// The configuration file Pictavo.ini: key=value lines, CR LF, no sections.

// std
#include <filesystem>

#include "app/controls.h"
#include "settings/settings.h"

namespace pictavo {

// Fills the settings and the controls the keys name (the Settings dialog's
// boxes, TransCheck, the Channels dialog's boxes, the recent-file entries).
// A missing file is first written from the controls' current state. Returns
// whether TransCheck changed, so the caller can redraw.
bool ReadConfigurationFile(const std::filesystem::path& path, Settings& settings, Controls& controls);

// Replaces the file with the state of the dialogs, the recent-file entries and
// the window placement; lines of keys this program does not know stay.
void WriteConfigurationFile(const std::filesystem::path& path, const Settings& settings, const Controls& controls);

// Sets the window placement lines of an existing file, every other line kept.
void WriteWindowPlacement(const std::filesystem::path& path, const WindowPlacement& placement);
// Sets whether the file-type question comes at start, every other line kept.
void WriteOfferFileTypes(const std::filesystem::path& path, bool offer);

// Appends the visible recent-file entries as MRU lines, and puts their
// installed patches in place of the lines that named them before.
void AppendRecentFiles(const std::filesystem::path& path, const Settings& settings, const Controls& controls);

} // namespace pictavo
