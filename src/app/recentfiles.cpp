/*
 * Keeps the recent-file entries in the program's settings and appends them to the configuration
 * file after a change, provided the program has one. The installed patches hang on an entry found
 * by its path, so for a path that has no entry nothing is stored and none are returned.
 */
#include "app/recentfiles.h"

#include "settings/configfile.h"

namespace pictavo {

namespace {
void SaveRecentFiles(const Program& program)
{
    if (program.paths.configFile)
        AppendRecentFiles(*program.paths.configFile, program.settings.recentFiles);
}
} // namespace

void AddRecentFile(Program& program, const std::string& path)
{
    program.settings.recentFiles.add(path);
    SaveRecentFiles(program);
    program.notify(Change::Controls);
}

void RememberInstalledPatches(Program& program)
{
    // While patches are installed, the entry is found by the path in program.installed.
    const std::string& path = program.installed ? program.installed->opened.path : program.flash.path;
    const std::optional<int> index = program.settings.recentFiles.indexOf(path);
    if (!index)
        return;
    // With nothing installed an empty list replaces the one remembered before.
    program.settings.recentFiles.setInstalledPatches(
        *index, program.installed ? program.installed->paths : std::vector<std::string> {});
    SaveRecentFiles(program);
}

std::vector<std::string> RememberedPatches(const Program& program, const std::string& path)
{
    const std::optional<int> index = program.settings.recentFiles.indexOf(path);
    if (!index)
        return {};
    return program.settings.recentFiles.installedPatches(*index);
}

} // namespace pictavo
