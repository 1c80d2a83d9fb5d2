#pragma once
// The File menu's three most recently opened fullflashes and the patches
// installed on each, as the configuration file keeps them (MRU1..MRU3,
// Installed1..Installed3).

// std
#include <array>
#include <optional>
#include <string>
#include <vector>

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

    // The entry that names exactly this path; nullopt when none does.
    [[nodiscard]] std::optional<int> indexOf(const std::string& path) const;

    // The patches installed on entry 1..3's fullflash, in install order.
    [[nodiscard]] const std::vector<std::string>& installedPatches(int index) const
    {
        return patches_[static_cast<std::size_t>(index - 1)];
    }
    void setInstalledPatches(int index, std::vector<std::string> patches)
    {
        patches_[static_cast<std::size_t>(index - 1)] = std::move(patches);
    }
    // As a configuration line names one.
    void addInstalledPatch(int index, std::string patch)
    {
        patches_[static_cast<std::size_t>(index - 1)].push_back(std::move(patch));
    }
    void forgetInstalledPatches() { patches_ = {}; }

    // Puts path first and moves the others down, their installed patches
    // with them; path keeps the patches remembered for it. A path that begins
    // with the first entry's text counts as that entry and changes nothing
    // but its patches: the rule the configuration file has always followed.
    void add(const std::string& path);

    // "MRUn=path" + CR LF for every entry in use.
    [[nodiscard]] std::string lines() const;
    // "Installedn=patch" + CR LF for every patch of every entry in use.
    [[nodiscard]] std::string installedLines() const;

private:
    std::array<std::optional<std::string>, kCount> entries_;
    std::array<std::vector<std::string>, kCount> patches_;
};

} // namespace pictavo
