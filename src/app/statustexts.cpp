/*
 * Builds short position and count texts by putting numbers into catalogue texts. Both functions go
 * through Filled, so a translation may place its marks in either order.
 */
#include "app/statustexts.h"

namespace pictavo {

std::string Filled(const std::string& text, const std::string& first, const std::string& second)
{
    std::string filled = text;
    // Only the first place of each mark is filled, and a text without the mark stays as it is.
    for (const auto& [mark, value] : { std::pair { "%1", &first }, std::pair { "%2", &second } }) {
        const std::size_t at = filled.find(mark);
        if (at != std::string::npos)
            filled.replace(at, 2, *value);
    }
    return filled;
}

std::string EntryPositionText(const Program& program)
{
    if (program.selected() == nullptr)
        return {};
    // selectedRow counts from 0 and the person from 1, so row 6 reads as 7.
    return Filled(
        program.text("str_EntryOf"), std::to_string(program.selectedRow + 1), std::to_string(program.rows.size()));
}

std::string FilterCountText(const Program& program, std::size_t matching)
{
    if (matching == 0)
        return program.text("str_NoMatch");
    return Filled(program.text("str_Matches"), std::to_string(matching), std::to_string(program.rows.size()));
}

} // namespace pictavo
