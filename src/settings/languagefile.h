#pragma once
// Language files: key=value lines that fill the message catalogue and set
// control captions at once.

// std
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/catalogue.h"
#include "settings/controls.h"

namespace pictavo {

// The file's lines, split at CR or CR LF, as UTF-8: the bytes are taken as
// UTF-8 when they are valid UTF-8, else as Windows-1251.
[[nodiscard]] std::vector<std::string> TextFileLines(std::string_view bytes);

// Applies one line: a message key stores its value, a caption key writes its
// caption (composed with the words as they stand now). Lines matching no key
// are ignored.
void ApplyLanguageLine(
    const std::string& line, const std::string& languageName, Catalogue& catalogue, Controls& controls);

// Reads folder + languageName + ".lng" when it exists; otherwise nothing
// changes.
void ReadLanguageFile(
    const std::filesystem::path& folder, const std::string& languageName, Catalogue& catalogue, Controls& controls);

} // namespace pictavo
