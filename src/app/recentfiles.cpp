#include "app/recentfiles.h"

#include "app/configfile.h"

namespace pictavo {

namespace {
bool SameAsFirst(const ControlState& first, const std::string& path)
{
    return path.starts_with(first.caption);
}
} // namespace

void AddRecentFile(Program& program, const std::string& path)
{
    ControlState& e1 = program.controls[RecentFileControl(1)];
    ControlState& e2 = program.controls[RecentFileControl(2)];
    ControlState& e3 = program.controls[RecentFileControl(3)];
    if (e1.visible && !SameAsFirst(e1, path)) {
        if (e2.visible) {
            e3.visible = true;
            e3.caption = e2.caption;
        } else {
            e2.visible = true;
        }
        e2.caption = e1.caption;
        e1.caption = path;
    }
    if (!e1.visible) {
        e1.visible = true;
        e1.caption = path;
    }
    if (e1.caption == e3.caption) {
        e3.caption.clear();
        e3.visible = false;
    }
    if (program.paths.configFile)
        AppendRecentFiles(*program.paths.configFile, program.controls);
    program.notify(Change::Controls);
}

} // namespace pictavo
