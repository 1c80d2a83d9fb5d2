/*
 * Keeps undo and redo for commands that change the replacement store. EditHistory::record captures
 * the store before and after a command and, if they differ, pushes a step holding both states onto
 * a QUndoStack. Undoing or redoing writes one of the two states back to the files, marks and
 * flags, then notifies the program. The entry stored with each step supplies the caption for the
 * undo and redo controls.
 */
#include "app/edithistory.h"

// Qt
#include <QUndoStack>

// std
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "app/entrystates.h"
#include "app/pictureview.h"
#include "app/program.h"
#include "foundations/fileinfo.h"

namespace pictavo {

namespace {
// What the replacement store holds. A step keeps, of the replacement files,
// only those its command changed; the rest stays as it is.
struct StoreState {
    std::map<int, std::optional<Bytes>> pictures; // number: the file's bytes; nullopt: no file
    // The marked picture numbers: the marks stand over whichever table the
    // installed patches leave, as long as it has the entry.
    std::set<int> marked;
    std::optional<Bytes> pngPatch;
    bool pngPending = false;
    bool folderLoaded = false;
};

// Reads the bytes of each replacement picture. Numbers without a file are left out here;
// KeepChanges adds them as nullopt where the other state has one.
StoreState CaptureStore(const Program& program)
{
    const ReplacementStore& store = program.replacements;
    StoreState state;
    state.marked = store.marks();
    for (const PictureRow& row : program.rows)
        if (auto bytes = store.picture(row.position))
            state.pictures.emplace(row.position, std::move(bytes));
    state.pngPatch = store.pngPatch();
    state.pngPending = store.pngPending();
    state.folderLoaded = store.folderLoaded();
    return state;
}

// Leaves in both states only the replacement files that differ; false when
// nothing differs at all.
bool KeepChanges(StoreState& before, StoreState& after)
{
    // Gives both maps the same numbers, so the lookup below always finds its partner. With before
    // {3: A, 5: B} and after {5: B, 7: C}, entry 5 is dropped; undo then writes 3 and removes 7,
    // and redo does the reverse.
    for (const auto& [number, bytes] : after.pictures)
        before.pictures.try_emplace(number, std::nullopt);
    for (const auto& [number, bytes] : before.pictures)
        after.pictures.try_emplace(number, std::nullopt);
    for (auto at = before.pictures.begin(); at != before.pictures.end();) {
        const auto other = after.pictures.find(at->first);
        if (other->second == at->second) {
            after.pictures.erase(other);
            at = before.pictures.erase(at);
        } else {
            ++at;
        }
    }
    // The maps still have equal numbers, so testing one is enough. Marks, patch and flags stay
    // whole in both states, even where they are equal.
    return !before.pictures.empty() || before.marked != after.marked || before.pngPatch != after.pngPatch
        || before.pngPending != after.pngPending || before.folderLoaded != after.folderLoaded;
}

// No path means nothing to do, while no bytes means the file must go. Empty bytes still count as a
// file.
void RestoreFile(Program& program, const std::optional<std::filesystem::path>& path, const std::optional<Bytes>& bytes)
{
    if (!path)
        return;
    if (bytes)
        static_cast<void>(program.writeFile(*path, *bytes));
    else
        RemoveFile(*path);
}

void RestoreStore(Program& program, const StoreState& state)
{
    ReplacementStore& store = program.replacements;
    for (const auto& [number, bytes] : state.pictures)
        RestoreFile(program, store.pictureFile(number), bytes);
    // The limit is the number of rows now, not when the step was recorded.
    store.keepMarks(state.marked, static_cast<int>(program.rows.size()));
    RestoreFile(program, store.pngPatchFile(), state.pngPatch);
    store.restoreFlags(state.pngPending, state.folderLoaded);
    // Sent only after files, marks and flags are all back, so that listeners do not see a
    // half-restored store.
    program.notify(Change::List);
    // What is shown follows the entry.
    static_cast<void>(ShowSelectedPicture(program));
    program.notify(Change::Controls);
}

class StoreStep final : public QUndoCommand {
public:
    StoreStep(Program& program, ControlId entry, StoreState before, StoreState after)
        : program_(program), entry_(entry), before_(std::move(before)), after_(std::move(after))
    {
    }

    [[nodiscard]] ControlId entry() const { return entry_; }

    void undo() override { RestoreStore(program_, before_); }
    // The stack does a step as it takes it; the command has done it already.
    void redo() override
    {
        // Skips just the call made by push; later calls find false and restore the state.
        if (std::exchange(done_, false))
            return;
        RestoreStore(program_, after_);
    }

private:
    Program& program_;
    ControlId entry_;
    StoreState before_;
    StoreState after_;
    bool done_ = true;
};

ControlId EntryOf(const QUndoCommand* step)
{
    const auto* storeStep = dynamic_cast<const StoreStep*>(step);
    return storeStep != nullptr ? storeStep->entry() : ControlId::None;
}
} // namespace

EditHistory::EditHistory() : stack_(std::make_unique<QUndoStack>())
{
}

// Defined here, where QUndoStack is a complete type, as the unique_ptr needs to delete it.
EditHistory::~EditHistory() = default;

bool EditHistory::canUndo() const
{
    return stack_->canUndo();
}

bool EditHistory::canRedo() const
{
    return stack_->canRedo();
}

void EditHistory::undo()
{
    stack_->undo();
}

void EditHistory::redo()
{
    stack_->redo();
}

void EditHistory::clear()
{
    // Drops the steps without undoing them, so the replacement files stay as they are.
    stack_->clear();
}

CommandResult EditHistory::record(Program& program, ControlId entry, const std::function<CommandResult()>& command)
{
    StoreState before = CaptureStore(program);
    CommandResult result = command();
    StoreState after = CaptureStore(program);
    // Decided by the change alone, not by the result: a command that stops halfway still gets its
    // step. Pushing discards the steps that could be redone, so a command without effect leaves
    // those alone. The stack owns the step.
    if (KeepChanges(before, after))
        stack_->push(new StoreStep(program, entry, std::move(before), std::move(after)));
    return result;
}

ControlId EditHistory::undoEntry() const
{
    // The index is that of the next step to redo. With three steps and one undone it is 2: undo
    // takes step 1, redo takes step 2.
    return canUndo() ? EntryOf(stack_->command(stack_->index() - 1)) : ControlId::None;
}

ControlId EditHistory::redoEntry() const
{
    return canRedo() ? EntryOf(stack_->command(stack_->index())) : ControlId::None;
}

CommandResult Undo(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::undo))
        return CommandResult::stopped();
    // Needs no notification of its own, as restoring the store sends them.
    program.history.undo();
    return CommandResult::completed();
}

CommandResult Redo(Program& program)
{
    if (!EntryAvailable(program, &EntryStates::redo))
        return CommandResult::stopped();
    program.history.redo();
    return CommandResult::completed();
}

std::optional<std::string> HistoryCaption(const Program& program, ControlId entry)
{
    ControlId step = ControlId::None;
    if (entry == ControlId::EditUndo || entry == ControlId::ListUndo)
        step = program.history.undoEntry();
    else if (entry == ControlId::EditRedo || entry == ControlId::ListRedo)
        step = program.history.redoEntry();
    else
        return std::nullopt;
    const std::string& caption = program.controls.caption(entry);
    // Nothing to undo or redo, or a step recorded without an entry: the plain caption is used.
    if (step == ControlId::None)
        return caption;
    return caption + ": " + PlainCaption(program.controls.caption(step));
}

} // namespace pictavo
