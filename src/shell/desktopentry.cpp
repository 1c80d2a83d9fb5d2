/*
 * Converts between a DesktopEntry and the text of a desktop entry file. Writing checks and escapes
 * each field and gives no text at all when one cannot be stored; reading looks each field up with
 * KeyFileValue and undoes the escapes. Both directions share kEscapes, so a new escape belongs
 * there. Quoting an Exec argument is a separate layer, applied before the whole value is escaped.
 */
#include "shell/desktopentry.h"

// std
#include <algorithm>
#include <array>

#include "foundations/textencoding.h"
#include "shell/keyfile.h"

namespace pictavo {

namespace {
constexpr std::string_view kGroup = "Desktop Entry";

// Characters a stored value holds as a backslash and a letter.
struct Escape {
    char character;
    char letter;
};
constexpr std::array<Escape, 4> kEscapes = { { { '\\', '\\' }, { '\n', 'n' }, { '\t', 't' }, { '\r', 'r' } } };

std::optional<Escape> EscapeOf(char character)
{
    for (const Escape& escape : kEscapes)
        if (escape.character == character)
            return escape;
    return std::nullopt;
}

// "\s" stands for a blank anywhere, though only a leading one needs it.
std::optional<char> EscapedCharacter(char letter)
{
    if (letter == 's')
        return ' ';
    for (const Escape& escape : kEscapes)
        if (escape.letter == letter)
            return escape.character;
    return std::nullopt;
}

std::string Field(std::string_view content, std::string_view key)
{
    return UnescapeDesktopValue(KeyFileValue(content, kGroup, key).value_or(""));
}

// An empty field is left out; false when a field cannot be stored.
bool AppendField(std::string& text, std::string_view key, std::string_view value)
{
    if (value.empty())
        return true;
    const std::optional<std::string> stored = EscapeDesktopValue(value);
    if (!stored)
        return false;
    text += std::string(key) + "=" + *stored + "\n";
    return true;
}
} // namespace

std::string QuoteExecArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        // The two cases differ in the character put in front: /opt/50% $x becomes "/opt/50%% \$x",
        // with the quotes as part of the result.
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        else if (c == '%')
            quoted += '%';
        quoted += c;
    }
    return quoted + "\"";
}

bool IsStorableText(std::string_view text)
{
    if (!IsValidUtf8(text))
        return false;
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of non-ASCII characters are negative and would pass for
        // control characters without this cast.
        const unsigned char code = static_cast<unsigned char>(c);
        return (code < 0x20 && c != '\n' && c != '\t' && c != '\r') || code == 0x7F;
    });
}

std::optional<std::string> EscapeDesktopValue(std::string_view value)
{
    if (!IsStorableText(value))
        return std::nullopt;
    std::string stored;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (const auto escape = EscapeOf(value[i])) {
            stored += '\\';
            stored += escape->letter;
        } else {
            // Reading drops blanks after the equals sign, so a plain leading blank would be lost;
            // later ones can stay as they are.
            stored += i == 0 && value[i] == ' ' ? std::string_view("\\s") : value.substr(i, 1);
        }
    }
    return stored;
}

std::string UnescapeDesktopValue(std::string_view stored)
{
    std::string value;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // A backslash at the very end or before an unknown letter stands for itself, so "\q" stays
        // "\q".
        const std::optional<char> escaped
            = i + 1 < stored.size() && stored[i] == '\\' ? EscapedCharacter(stored[i + 1]) : std::nullopt;
        if (!escaped) {
            value += stored[i];
            continue;
        }
        value += *escaped;
        // Skips the letter as well, so that the second backslash of a stored pair cannot start
        // another escape.
        ++i;
    }
    return value;
}

DesktopEntry ReadDesktopEntry(std::string_view content)
{
    return { Field(content, "Name"), Field(content, "Exec"), Field(content, "Icon"), Field(content, "MimeType") };
}

std::optional<std::string> DesktopEntryText(const DesktopEntry& entry)
{
    // The header has to name the same group as kGroup, or ReadDesktopEntry would find none of
    // these fields.
    std::string text = "[Desktop Entry]\nType=Application\n";
    const bool stored = AppendField(text, "Name", entry.name) && AppendField(text, "Exec", entry.exec)
        && AppendField(text, "Icon", entry.icon) && AppendField(text, "MimeType", entry.mimeType);
    if (!stored)
        return std::nullopt;
    return text + "NoDisplay=true\nTerminal=false\n";
}

} // namespace pictavo
