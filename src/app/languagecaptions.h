#pragma once
// A language file's texts put into the window: messages into the catalogue,
// captions into the controls they name.

// std
#include <filesystem>
#include <string>

#include "app/controls.h"
#include "settings/catalogue.h"

namespace pictavo {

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
