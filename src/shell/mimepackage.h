#pragma once
// shared-mime-info package files: the XML through which the desktop learns
// file types, their descriptions and the file-name patterns that select them.

// std
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pictavo {

struct MimeTypeEntry {
    std::string type; // "application/x-gpffile"
    std::string comment; // the description without a language
    std::vector<std::string> globs; // "*.gpf"

    bool operator==(const MimeTypeEntry&) const = default;
};

// The mime types a package describes; nullopt when it is no well-formed
// package.
[[nodiscard]] std::optional<std::vector<MimeTypeEntry>> ReadMimePackage(std::string_view xml);
[[nodiscard]] std::string MimePackageText(const std::vector<MimeTypeEntry>& entries);

} // namespace pictavo
