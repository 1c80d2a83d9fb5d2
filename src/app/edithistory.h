#pragma once
// Undo and redo of the commands that change the pending replacements: Load
// picture (also a picture dropped on a row), Load pictures, Discard
// replacement and Change PNG. Each step keeps the replacement store as it
// stood before and after its command (the replacement files that changed,
// every mark, the pending PNG blocks), so undoing restores exactly what was
// there and a patch saved afterwards holds exactly what the marks say. A
// patch that takes the replacements, and opening or closing a fullflash, end
// the history.

// std
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/commandresult.h"
#include "app/controls.h"

class QUndoStack;

namespace pictavo {

class Program;

class EditHistory {
public:
    EditHistory();
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Runs the command; when it changed the replacement store, the change
    // becomes one step, named by the entry (LoadPicture, LoadPictures,
    // DiscardReplacement, ChangePng).
    CommandResult record(Program& program, ControlId entry, const std::function<CommandResult()>& command);

    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    // The entry of the step an undo or a redo would take back or do again;
    // None for none.
    [[nodiscard]] ControlId undoEntry() const;
    [[nodiscard]] ControlId redoEntry() const;

    void undo();
    void redo();
    void clear();

private:
    // Qt's, kept out of this header: the command line and the portable
    // tests include the program state without Qt's GUI headers.
    std::unique_ptr<QUndoStack> stack_;
};

// Edit > Undo and Redo and their pop-up entries; refused like a greyed entry
// when there is no step or no fullflash to edit.
CommandResult Undo(Program& program);
CommandResult Redo(Program& program);

// An undo or redo entry's caption with the step it acts on: "&Undo: Load
// picture"; nullopt for every other control.
[[nodiscard]] std::optional<std::string> HistoryCaption(const Program& program, ControlId entry);

} // namespace pictavo
