#pragma once
// The "key file" text format of the desktop's association files (desktop
// entries, mimeapps.list): [Group] headers, key=value lines, # comments.

// std
#include <optional>
#include <string>
#include <string_view>

namespace pictavo {

// The raw value of the first line with the key inside the group (blanks
// around "=" dropped, escapes left as they stand); nullopt when there is none.
[[nodiscard]] std::optional<std::string> KeyFileValue(
    std::string_view content, std::string_view group, std::string_view key);

// The content with key=value in the group: every line of the key in the group
// is rewritten, or, when there is none, one line follows the group's header,
// or, without the group, the group is appended. Every other line is kept as it
// stands, line ends included. value holds no line break.
[[nodiscard]] std::string WithKeyFileValue(
    std::string_view content, std::string_view group, std::string_view key, std::string_view value);

} // namespace pictavo
