/*
 * Decides whether a list row passes the filter text. The text is lowercased and split at spaces
 * and tabs, and each word goes to the test its form calls for; the first word that does not fit
 * rejects the row.
 */
#include "app/rowfilter.h"

// std
#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>

namespace pictavo {

namespace {
// Numbers above the largest entry number or type code fit nothing anyway;
// the bound keeps long digit strings from overflowing.
constexpr std::size_t kLongestNumber = 8;

// The whole text must be a number in the given base: "12a" gives nullopt in base 10 but 298 in
// base 16. A value too large for int, such as "ffffffff", gives nullopt as well.
std::optional<int> NumberIn(std::string_view text, int base)
{
    if (text.empty() || text.size() > kLongestNumber)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The word must contain an x. A missing side, as in "32x", leaves an empty text that is no number,
// so the word fits nothing.
bool SizeFits(const PictureRow& row, std::string_view word)
{
    const std::size_t cross = word.find('x');
    const auto width = NumberIn(word.substr(0, cross), 10);
    const auto height = NumberIn(word.substr(cross + 1), 10);
    return width && height && row.width == *width && row.height == *height;
}

bool NumberFits(const PictureRow& row, std::string_view word)
{
    const auto decimal = NumberIn(word, 10);
    const auto hex = NumberIn(word, 16);
    if (decimal && row.position == *decimal)
        return true;
    if (!hex)
        return false;
    // "10" fits entry 10, entry 16 and type code 0x10; "010" fits the same entries but, with three
    // characters, no type code.
    return row.position == *hex || (word.size() <= 2 && row.typeCode == *hex);
}

bool WordFits(const PictureRow& row, bool marked, std::string_view word)
{
    if (word == "replaced")
        return marked;
    // Tested before the size form, because "0x20" contains an x too and would otherwise be read as
    // 0 by 20.
    if (word.starts_with("0x")) {
        const auto hex = NumberIn(word.substr(2), 16);
        return hex && row.position == *hex;
    }
    if (word.find('x') != std::string_view::npos)
        return SizeFits(row, word);
    return NumberFits(row, word);
}
} // namespace

bool RowMatchesFilter(const PictureRow& row, bool marked, std::string_view filter)
{
    std::string lower(filter);
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t at = 0;
    while (at < lower.size()) {
        const std::size_t start = lower.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        // The last word has no blank after it; min turns npos into the end of the text.
        const std::size_t end = std::min(lower.find_first_of(" \t", start), lower.size());
        if (!WordFits(row, marked, std::string_view(lower).substr(start, end - start)))
            return false;
        at = end;
    }
    return true;
}

} // namespace pictavo
