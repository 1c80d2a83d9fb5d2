/*
 * Feeds a language file into the catalogue and the controls line by line; each line is applied
 * before the next is parsed, so a caption is composed with the words that earlier lines stored.
 */
#include "app/languagecaptions.h"

#include "settings/languagefile.h"

namespace pictavo {

void ApplyLanguageLine(
    const std::string& line, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    for (const LanguageText& caption : ReadLanguageLine(line, catalogue))
        controls.applyLanguageCaption(caption.key, caption.value, languageName, catalogue);
}

void ReadLanguageFile(
    const std::filesystem::path& folder, const std::string& languageName, Catalogue& catalogue, Controls& controls)
{
    for (const std::string& line : LanguageFileLines(folder, languageName))
        ApplyLanguageLine(line, languageName, catalogue, controls);
}

} // namespace pictavo
