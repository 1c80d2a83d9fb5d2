#include "app/pendingchanges.h"

#include "app/fullflashcommands.h"
#include "app/patchcommands.h"

namespace pictavo {

bool MayLeavePendingChanges(Program& program)
{
    if (!HasPendingChanges(program))
        return true;
    // With installed patches the patch is made for the state they leave,
    // as Save Patch makes it from the menu.
    const int chosen = program.prompter.choose(Question::PendingChanges, program.text("str_PendQ") + "?",
        { program.controls.caption(ControlId::SavePatch), program.text("str_Discard"),
            program.controls.caption(ControlId::SettingsCancel) });
    if (chosen == 0)
        return AskSavePatch(program).outcome == Outcome::Completed;
    return chosen == 1;
}

} // namespace pictavo
