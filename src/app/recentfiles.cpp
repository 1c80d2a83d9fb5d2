#include "app/recentfiles.h"

// std
#include <optional>

#include "app/configfile.h"

namespace pictavo {

namespace {
bool SameAsFirst(const ControlState& first, const std::string& path)
{
    return path.starts_with(first.caption);
}

std::vector<std::string>& PatchesOf(Program& program, int index)
{
    return program.settings.installedPatches[static_cast<std::size_t>(index - 1)];
}

// The recent-file entry 1..3 of a path; nullopt when it has none.
std::optional<int> RecentIndexOf(const Program& program, const std::string& path)
{
    for (int index = 1; index <= 3; ++index) {
        const ControlState& entry = program.controls.get(RecentFileControl(index));
        if (entry.visible && !path.empty() && entry.caption == path)
            return index;
    }
    return std::nullopt;
}

void SaveRecentFiles(Program& program)
{
    if (program.paths.configFile)
        AppendRecentFiles(*program.paths.configFile, program.settings, program.controls);
}
} // namespace

void AddRecentFile(Program& program, const std::string& path)
{
    ControlState& e1 = program.controls[RecentFileControl(1)];
    ControlState& e2 = program.controls[RecentFileControl(2)];
    ControlState& e3 = program.controls[RecentFileControl(3)];
    std::vector<std::string> patches = RememberedPatches(program, path);
    if (e1.visible && !SameAsFirst(e1, path)) {
        if (e2.visible) {
            e3.visible = true;
            e3.caption = e2.caption;
            PatchesOf(program, 3) = PatchesOf(program, 2);
        } else {
            e2.visible = true;
        }
        e2.caption = e1.caption;
        PatchesOf(program, 2) = PatchesOf(program, 1);
        e1.caption = path;
    }
    if (!e1.visible) {
        e1.visible = true;
        e1.caption = path;
    }
    if (e1.caption == e3.caption) {
        e3.caption.clear();
        e3.visible = false;
        PatchesOf(program, 3).clear();
    }
    if (e1.caption == path)
        PatchesOf(program, 1) = std::move(patches);
    SaveRecentFiles(program);
    program.notify(Change::Controls);
}

void RememberInstalledPatches(Program& program)
{
    const std::string& path = program.installed ? program.installed->opened.path : program.flash.path;
    const std::optional<int> index = RecentIndexOf(program, path);
    if (!index)
        return;
    PatchesOf(program, *index) = program.installed ? program.installed->paths : std::vector<std::string> {};
    SaveRecentFiles(program);
}

std::vector<std::string> RememberedPatches(const Program& program, const std::string& path)
{
    const std::optional<int> index = RecentIndexOf(program, path);
    if (!index)
        return {};
    return program.settings.installedPatches[static_cast<std::size_t>(*index - 1)];
}

} // namespace pictavo
