#include "app/recentfiles.h"

#include "settings/configfile.h"

namespace pictavo {

void AddRecentFile(Program& program, const std::string& path)
{
    program.settings.recentFiles.add(path);
    if (program.paths.configFile)
        AppendRecentFiles(*program.paths.configFile, program.settings.recentFiles);
    program.notify(Change::Controls);
}

} // namespace pictavo
