/*
 * Reads and rewrites single values in text made of [Group] headers and key=value lines. Both
 * public functions split the content with SplitLines and pass through it once with WalkGroup,
 * which tracks the current group and calls back for every line, so reading and writing agree on
 * which lines belong to a key. The lines are views into the caller's content, which must outlive
 * them.
 */
#include "shell/keyfile.h"

// std
#include <algorithm>
#include <vector>

namespace pictavo {

namespace {
struct Line {
    std::string_view text; // without its line end
    std::string_view ending; // "\n", "\r\n" or empty for a last line without one
};

std::vector<Line> SplitLines(std::string_view content)
{
    std::vector<Line> lines;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        std::string_view text = content.substr(0, newline);
        std::size_t endingSize = newline == std::string_view::npos ? 0 : 1;
        // A CR belongs to the line end only when a LF follows: "a=1\r\nb" gives "a=1" with "\r\n",
        // then "b" with an empty ending.
        if (endingSize == 1 && !text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            endingSize = 2;
        }
        // Text and ending together are exactly the bytes removed below, so joining all pairs again
        // restores the content.
        lines.push_back({ text, content.substr(text.size(), endingSize) });
        content.remove_prefix(std::min(content.size(), text.size() + endingSize));
    }
    return lines;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The name of a "[Group]" line; nullopt for every other line.
std::optional<std::string_view> GroupName(std::string_view line)
{
    // Only blanks outside the brackets are dropped: " [A] " names "A", but "[ A ]" names " A ".
    line = TrimRight(TrimLeft(line));
    if (line.size() < 2 || line.front() != '[' || line.back() != ']')
        return std::nullopt;
    return line.substr(1, line.size() - 2);
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

// A key=value line; nullopt for comments, blank and malformed lines.
std::optional<Entry> EntryOf(std::string_view line)
{
    line = TrimLeft(line);
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // The first equals sign divides the line, so "k = a=b " has the key "k" and the value "a=b ",
    // with its trailing blank kept.
    return Entry { TrimRight(line.substr(0, equals)), TrimLeft(line.substr(equals + 1)) };
}

// Walks the lines and tells, for each, whether it is a line of the key inside
// the group, and whether it is the group's first header.
template <typename Visit>
void WalkGroup(const std::vector<Line>& lines, std::string_view group, std::string_view key, Visit visit)
{
    bool inGroup = false;
    bool headerSeen = false;
    for (const Line& line : lines) {
        bool firstHeader = false;
        bool keyLine = false;
        if (const auto name = GroupName(line.text)) {
            // A group may occur more than once: its later parts count as inside again, but only
            // the first header is reported as such.
            inGroup = *name == group;
            firstHeader = inGroup && !headerSeen;
            headerSeen = headerSeen || inGroup;
        } else if (inGroup) {
            const auto entry = EntryOf(line.text);
            keyLine = entry && entry->key == key;
        }
        visit(line, keyLine, firstHeader);
    }
}
} // namespace

std::optional<std::string> KeyFileValue(std::string_view content, std::string_view group, std::string_view key)
{
    std::optional<std::string> value;
    WalkGroup(SplitLines(content), group, key, [&](const Line& line, bool keyLine, bool) {
        // The first line of the key wins; keyLine is true only for a line that EntryOf accepts, so
        // its result can be dereferenced.
        if (keyLine && !value)
            value = std::string(EntryOf(line.text)->value);
    });
    return value;
}

std::string WithKeyFileValue(
    std::string_view content, std::string_view group, std::string_view key, std::string_view value)
{
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    std::string result;
    std::optional<std::size_t> afterHeader;
    bool rewritten = false;
    WalkGroup(SplitLines(content), group, key, [&](const Line& line, bool isKeyLine, bool firstHeader) {
        // Replaces every line of the key in the group, repeated ones too, while other lines keep
        // their text.
        result += isKeyLine ? std::string_view(keyLine) : line.text;
        // A header that ends the content without a line end gets one, or the new line would join
        // it: "[A]" becomes "[A]\nk=v\n".
        result += firstHeader && line.ending.empty() ? std::string_view("\n") : line.ending;
        rewritten = rewritten || isKeyLine;
        // An offset stays valid while result grows and reallocates, as text is only appended after
        // it.
        if (firstHeader)
            afterHeader = result.size();
    });
    if (rewritten)
        return result;
    if (afterHeader) {
        result.insert(*afterHeader, keyLine + "\n");
        return result;
    }
    // Without a line end here, the new header would be glued to the last line.
    if (!result.empty() && result.back() != '\n')
        result += '\n';
    return result + "[" + std::string(group) + "]\n" + keyLine + "\n";
}

} // namespace pictavo
