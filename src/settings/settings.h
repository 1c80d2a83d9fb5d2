#pragma once
// The settings record: the user's choices that persist between runs.

// std
#include <array>
#include <string>
#include <vector>

#include "picture/channelflags.h"
#include "settings/numberedfilename.h"
#include "settings/recentfiles.h"

namespace pictavo {

// Where the main window stood when it last closed; empty: the start layout.
struct WindowPlacement {
    std::vector<int> geometry; // left, top, width, height
    std::vector<int> splitter; // the list side's and the picture side's widths
};

// The working values, as the configuration file keeps them.
struct Settings {
    std::string nConvert;
    std::string language;
    bool transparency = true; // what the main window's transparency box starts with
    bool cmpGPF = false;
    bool defGPF2 = false;
    bool zeroPaddedNames = false;
    bool hexNames = false;
    ChannelFlags channels; // set only while the Channels dialog's OK runs
    ChannelFlags channelPresets; // the Channels dialog's boxes when it opens
    RecentFiles recentFiles;
    WindowPlacement placement;
    bool offerFileTypes = true; // false once the person asked not to be asked again

    [[nodiscard]] NumberedNameStyle numberedNames() const { return { hexNames, zeroPaddedNames }; }
};

// The Settings dialog's edits, until Apply puts them into the settings.
struct SettingsDraft {
    std::string nConvert;
    // Shown in the language box; the language itself changes only when a
    // language file is browsed for.
    std::string languageName;
    bool transparency = true;
    bool cmpGPF = false;
    bool defGPF2 = false;
    bool zeroPaddedNames = false;
    bool hexNames = false;
    bool changed = false; // an edit since the dialog opened or Apply ran: Apply is enabled
};

[[nodiscard]] SettingsDraft DraftOf(const Settings& settings);
// Everything the draft holds but the language name.
void ApplyDraft(const SettingsDraft& draft, Settings& settings);

// What a first run works with (the configuration file's defaults).
[[nodiscard]] Settings FirstRunSettings();

} // namespace pictavo
