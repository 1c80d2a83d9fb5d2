#include "settings/recentfiles.h"

namespace pictavo {

void RecentFiles::add(const std::string& path)
{
    std::optional<std::string>& first = entries_[0];
    std::optional<std::string>& second = entries_[1];
    std::optional<std::string>& third = entries_[2];
    if (first && !path.starts_with(*first)) {
        if (second)
            third = second;
        second = first;
        first = path;
    }
    if (!first)
        first = path;
    if (third && *first == *third)
        third.reset();
}

std::string RecentFiles::lines() const
{
    std::string text;
    for (int index = 1; index <= kCount; ++index)
        if (const auto& path = entry(index))
            text += "MRU" + std::to_string(index) + "=" + *path + "\r\n";
    return text;
}

} // namespace pictavo
