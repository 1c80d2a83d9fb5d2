#pragma once
// The File menu's three most recently opened fullflashes, as the
// configuration file keeps them (MRU1..MRU3).

// std
#include <array>
#include <optional>
#include <string>

namespace pictavo {

class RecentFiles {
public:
    static constexpr int kCount = 3;

    // Entry 1..3; nullopt while it is not in use.
    [[nodiscard]] const std::optional<std::string>& entry(int index) const
    {
        return entries_[static_cast<std::size_t>(index - 1)];
    }
    // As a configuration line names it.
    void set(int index, std::string path) { entries_[static_cast<std::size_t>(index - 1)] = std::move(path); }

    // Puts path first and moves the others down. A path that begins with the
    // first entry's text counts as that entry and changes nothing: the rule
    // the configuration file has always followed.
    void add(const std::string& path);

    // "MRUn=path" + CR LF for every entry in use.
    [[nodiscard]] std::string lines() const;

private:
    std::array<std::optional<std::string>, kCount> entries_;
};

} // namespace pictavo
