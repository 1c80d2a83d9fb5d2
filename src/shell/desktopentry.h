#pragma once
// Desktop entries: the files through which a desktop learns how to start a
// program and which file types it opens.

// std
#include <optional>
#include <string>
#include <string_view>

namespace pictavo {

// One argument of an Exec line in double quotes: '"', '`', '$' and '\' get a
// backslash, '%' is doubled so that it is never read as a field code.
[[nodiscard]] std::string QuoteExecArgument(std::string_view argument);

// Text that the desktop's association files can hold: UTF-8 without control
// characters other than line breaks and tabs.
[[nodiscard]] bool IsStorableText(std::string_view text);

// A value in the escaped form a desktop entry stores: backslash, line breaks
// and tabs as escapes, a leading blank as "\s". nullopt when the value cannot
// be stored at all (see IsStorableText).
[[nodiscard]] std::optional<std::string> EscapeDesktopValue(std::string_view value);
[[nodiscard]] std::string UnescapeDesktopValue(std::string_view stored);

// The fields of the entry that opens one file type with the program.
struct DesktopEntry {
    std::string name;
    std::string exec;
    std::string icon;
    std::string mimeType;
};

// The unescaped fields of the [Desktop Entry] group; missing ones are empty.
[[nodiscard]] DesktopEntry ReadDesktopEntry(std::string_view content);
// nullopt when a field cannot be stored (see EscapeDesktopValue).
[[nodiscard]] std::optional<std::string> DesktopEntryText(const DesktopEntry& entry);

} // namespace pictavo
