#pragma once
// The settings record: the user's choices that persist between runs.

// std
#include <string>

#include "picture/channelflags.h"
#include "settings/numberedfilename.h"

namespace pictavo {

// The working values. Transparency lives in the main window's TransCheck, the
// remembered channel choice in the Channels dialog's boxes and the recent files
// in the File menu entries; the configuration file fills those controls.
struct Settings {
    std::string nConvert;
    std::string language;
    bool cmpGPF = false;
    bool defGPF2 = false;
    bool zeroPaddedNames = false;
    bool hexNames = false;
    ChannelFlags channels; // set only while the Channels dialog's OK runs

    [[nodiscard]] NumberedNameStyle numberedNames() const { return { hexNames, zeroPaddedNames }; }
};

// What a first run works with (the configuration file's defaults).
[[nodiscard]] Settings FirstRunSettings();

} // namespace pictavo
