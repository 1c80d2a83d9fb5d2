#pragma once
// Which entries a person may use now, derived from the program state alone.
// The window enables its actions from this after every command, and each
// command checks the same predicate before it does anything, so no front end
// (menu, key, drop, command line) runs a command the window would grey out.

#include "app/program.h"

namespace pictavo {

struct EntryStates {
    bool fullflashOpen = false; // File > Close, the FullFlash menu, Check patch, Installed patches
    bool loadPicture = false;
    bool loadPictures = false;
    bool changePng = false;
    bool tableFiles = false; // BuckUp PIT, Rebuild PIT
    bool savePatch = false;
    bool discardReplacement = false;
    bool undo = false;
    bool redo = false;
    bool comparing = false; // Save difference as patch

    // What the control table asks of an entry.
    [[nodiscard]] bool allow(Availability availability) const;
};

[[nodiscard]] EntryStates EntryStatesOf(const Program& program);

// The precondition of a command: false after the message that says the
// command cannot be used now.
[[nodiscard]] bool EntryAvailable(Program& program, bool(EntryStates::*entry));

} // namespace pictavo
