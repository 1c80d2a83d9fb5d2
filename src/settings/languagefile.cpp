/*
 * Turns the bytes of a language file into UTF-8 lines and sorts a line's text by its key: message
 * texts go straight into the catalogue, caption texts go back to the caller. LanguageFileLines
 * reads the file whole and leaves decoding and splitting to TextFileLines; ReadLanguageLine works
 * on one line and keeps nothing between calls.
 */
#include "settings/languagefile.h"

// std
#include <fstream>
#include <iterator>

#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "foundations/textencoding.h"

namespace pictavo {

std::vector<std::string> TextFileLines(std::string_view bytes)
{
    // Editors on Windows like to start UTF-8 files with a byte-order mark; it
    // would hide the first key.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark))
        bytes.remove_prefix(kByteOrderMark.size());
    const std::string text = SystemTextToUtf8(bytes);
    std::vector<std::string> lines;
    std::string line;
    // Empty lines inside the text are kept, but a final line end adds none: "a\r\n\r\nb\n" gives
    // "a", "" and "b".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

std::vector<LanguageText> ReadLanguageLine(const std::string& line, Catalogue& catalogue)
{
    // The value starts one character past the key: for a key of four characters skip is 5, so a
    // line of five characters or fewer has an empty value.
    auto valueAfter = [&line](const char* key) {
        const std::size_t skip = std::char_traits<char>::length(key) + 1;
        return line.size() > skip ? line.substr(skip) : std::string();
    };
    for (const char* key : MessageKeys())
        if (line.starts_with(key))
            catalogue.set(key, valueAfter(key));
    std::vector<LanguageText> captions;
    for (const char* key : CaptionKeys())
        if (line.starts_with(key))
            captions.push_back({ key, valueAfter(key) });
    return captions;
}

std::vector<std::string> LanguageFileLines(const std::filesystem::path& folder, const std::string& languageName)
{
    const std::filesystem::path path = folder / TextPath(languageName + ".lng");
    if (FileMissing(path))
        return {};
    // Binary mode keeps the line ends as stored; a file that cannot be opened gives no bytes and
    // so no lines.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return TextFileLines(bytes);
}

} // namespace pictavo
