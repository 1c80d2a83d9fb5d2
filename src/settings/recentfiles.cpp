/*
 * Keeps a short list of paths, the latest first, and the patches of each in a parallel array. Slot
 * n of entries_ and slot n of patches_ belong together, so a move in one needs the same move in
 * the other.
 */
#include "settings/recentfiles.h"

namespace pictavo {

std::optional<int> RecentFiles::indexOf(const std::string& path) const
{
    for (int index = 1; index <= kCount; ++index)
        if (entry(index) && !path.empty() && *entry(index) == path)
            return index;
    return std::nullopt;
}

void RecentFiles::add(const std::string& path)
{
    const std::optional<int> known = indexOf(path);
    // Copied before the shifts below overwrite the slot it comes from; an unknown path starts with
    // no patches.
    std::vector<std::string> remembered = known ? installedPatches(*known) : std::vector<std::string> {};
    std::optional<std::string>& first = entries_[0];
    std::optional<std::string>& second = entries_[1];
    std::optional<std::string>& third = entries_[2];
    if (first && !path.starts_with(*first)) {
        if (second) {
            third = second;
            patches_[2] = patches_[1];
        }
        second = first;
        patches_[1] = patches_[0];
        first = path;
    }
    if (!first)
        first = path;
    // Adding B to A, B, C shifts the list to B, A, B, so the repeated third entry goes.
    if (third && *first == *third) {
        third.reset();
        patches_[2].clear();
    }
    // After a shift slot 0 still holds the former first entry's patches until they are replaced
    // here.
    if (*first == path)
        patches_[0] = std::move(remembered);
}

std::string RecentFiles::lines() const
{
    std::string text;
    for (int index = 1; index <= kCount; ++index)
        if (const auto& path = entry(index))
            text += "MRU" + std::to_string(index) + "=" + *path + "\r\n";
    return text;
}

std::string RecentFiles::installedLines() const
{
    std::string text;
    for (int index = 1; index <= kCount; ++index)
        if (entry(index))
            for (const std::string& patch : installedPatches(index))
                text += "Installed" + std::to_string(index) + "=" + patch + "\r\n";
    return text;
}

} // namespace pictavo
