// Desktop association files read back from the user's folders: mimeapps.list
// and desktop entries, whatever bytes they hold.

// std
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/desktopentry.h"
#include "shell/keyfile.h"

// Uses the input first as a whole file to read and update, then as the exec value of a new desktop
// entry, and aborts when a value just written reads back differently.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    const char* group = "Default Applications";
    const char* key = "application/x-gpffile";

    static_cast<void>(pictavo::KeyFileValue(content, group, key));
    const std::string updated = pictavo::WithKeyFileValue(content, group, key, "pictavo-gpffile.desktop;");
    if (pictavo::KeyFileValue(updated, group, key) != "pictavo-gpffile.desktop;")
        std::abort();

    const pictavo::DesktopEntry read = pictavo::ReadDesktopEntry(content);
    // The icon parsed from the input goes in too, so the writer also meets text the reader
    // produced.
    const pictavo::DesktopEntry written { "Pictavo", content, read.icon, "application/x-gpffile;" };
    // An entry that yields no text is passed over.
    if (const auto text = pictavo::DesktopEntryText(written)) {
        if (pictavo::ReadDesktopEntry(*text).exec != content)
            std::abort();
    }
    return 0;
}
