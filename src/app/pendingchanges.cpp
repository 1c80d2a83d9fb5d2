#include "app/pendingchanges.h"

#include "app/fullflashcommands.h"
#include "app/patchcommands.h"

namespace pictavo {

bool MayLeavePendingChanges(Program& program)
{
    if (!HasPendingChanges(program))
        return true;
    // A patch is made of the fullflash the person opened, not of a preview.
    EndPreview(program);
    const int chosen = program.prompter.choose(Question::PendingChanges, program.text("str_PendQ") + "?",
        { program.controls.caption(ControlId::SavePatch), program.text("str_Discard"),
            program.controls.caption(ControlId::SettingsCancel) });
    if (chosen == 0)
        return AskSavePatch(program).outcome == Outcome::Completed;
    return chosen == 1;
}

} // namespace pictavo
