#pragma once
// The settings record: the user's choices that persist between runs.

// std
#include <array>
#include <string>
#include <vector>

#include "picture/channelflags.h"
#include "settings/numberedfilename.h"

namespace pictavo {

// Where the main window stood when it last closed; empty: the start layout.
struct WindowPlacement {
    std::vector<int> geometry; // left, top, width, height
    std::vector<int> splitter; // the list side's and the picture side's widths
};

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
    WindowPlacement placement;
    // The installed patches of the recent files 1..3, in install order.
    std::array<std::vector<std::string>, 3> installedPatches;
    bool offerFileTypes = true; // false once the person asked not to be asked again

    [[nodiscard]] NumberedNameStyle numberedNames() const { return { hexNames, zeroPaddedNames }; }
};

// What a first run works with (the configuration file's defaults).
[[nodiscard]] Settings FirstRunSettings();

} // namespace pictavo
