/*
 * Derives from the open fullflash, the rows, the selection, the replacement store and the history
 * which commands may run now. EntryStatesOf works every flag out afresh and keeps nothing, so a
 * result goes stale as soon as the program state changes. EntryAvailable therefore computes them
 * again for one command and shows a message when the answer is no.
 */
#include "app/entrystates.h"

namespace pictavo {

EntryStates EntryStatesOf(const Program& program)
{
    EntryStates states;
    states.fullflashOpen = program.flash.isOpen();
    // With installed patches every command works on the state they leave:
    // what it makes is meant for a phone that carries them.
    const bool editing = states.fullflashOpen;
    const PictureRow* selected = program.selected();
    states.loadPicture = editing && selected != nullptr;
    states.loadPictures = editing && !program.rows.empty();
    states.changePng = editing;
    states.tableFiles = editing && !program.rows.empty();
    states.savePatch = editing
        && (program.replacements.anyMarked() || program.replacements.pngPending()
            || program.replacements.folderLoaded());
    states.comparing = states.fullflashOpen && program.comparison.has_value();
    // The null test has to come first, because the mark is looked up by the selected row's
    // position.
    states.discardReplacement = editing && selected != nullptr && program.replacements.marked(selected->position);
    states.undo = editing && program.history.canUndo();
    states.redo = editing && program.history.canRedo();
    return states;
}

bool EntryStates::allow(Availability availability) const
{
    switch (availability) {
    case Availability::Always:
        return true;
    case Availability::FullflashOpen:
        return fullflashOpen;
    case Availability::LoadPicture:
        return loadPicture;
    case Availability::LoadPictures:
        return loadPictures;
    case Availability::ChangePng:
        return changePng;
    case Availability::TableFiles:
        return tableFiles;
    case Availability::SavePatch:
        return savePatch;
    case Availability::DiscardReplacement:
        return discardReplacement;
    case Availability::Undo:
        return undo;
    case Availability::Redo:
        return redo;
    case Availability::Comparing:
        return comparing;
    }
    // Reached by a value without a case above: such an entry stays disabled.
    return false;
}

bool EntryAvailable(Program& program, bool(EntryStates::*entry))
{
    if (EntryStatesOf(program).*entry)
        return true;
    // With a fullflash open, savePatch can only be false because there is nothing to save, so the
    // message can say so.
    if (entry == &EntryStates::savePatch && program.flash.isOpen())
        program.showMessage(program.text("str_NoPatch"));
    else
        program.showMessage(program.text("str_NotNow"));
    return false;
}

} // namespace pictavo
