#pragma once
// Language files: key=value lines holding the message texts and the texts
// of the window's captions.

// std
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/catalogue.h"

namespace pictavo {

// The file's lines, split at CR or CR LF, as UTF-8: the bytes are taken as
// UTF-8 when they are valid UTF-8, else in the system's code page.
[[nodiscard]] std::vector<std::string> TextFileLines(std::string_view bytes);

struct LanguageText {
    std::string key;
    std::string value;
};

// Stores the line's message text in the catalogue and returns the caption
// texts the line carries. Lines matching no key change nothing.
[[nodiscard]] std::vector<LanguageText> ReadLanguageLine(const std::string& line, Catalogue& catalogue);

// The lines of folder + languageName + ".lng"; none when it does not exist.
[[nodiscard]] std::vector<std::string> LanguageFileLines(
    const std::filesystem::path& folder, const std::string& languageName);

} // namespace pictavo
