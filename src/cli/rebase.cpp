// rebase-patch: a patch made for a fullflash moved onto the fullflash as
// installed patches leave it.

#include "app/rebasecommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"

namespace pictavo::cli {

namespace {

// Data offsets as the list's PICoffset column writes them.
std::string DataOffsetText(std::int64_t offset)
{
    // Seven digits are asked for, so the offset 0x110000 is written as 0110000. The cast is there
    // because HexText is given an unsigned value; offsets are expected not to be negative.
    return HexText(static_cast<std::uint64_t>(offset), 7);
}

// Opens FLASH, hands the whole move to RebasePatchFile and then only reports what came back. The
// entry lines are taken from the returned moves, so nothing is worked out a second time here.
CommandResult RunRebasePatch(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "OUT");
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    // positional[1] is PATCH, the patch to be moved, while --installed names those that are
    // already on the fullflash. The two must not be swapped, since only PATCH is rewritten into
    // OUT.
    RebaseResult moved = RebasePatchFile(context.program,
        { context.args.positional[1], context.args.all("--installed"), TextPath(out), ForceAnswer(context.args) });
    // A cancelled run gets the note about --force and returns before the loop, so no moves are
    // printed for an OUT that was kept.
    if (moved.result.outcome == Outcome::Cancelled) {
        NoteKeptFile(context, moved.result, out + " exists; --force writes over it");
        return moved.result;
    }
    // Each other outcome reaches this loop, which prints whatever moves the result holds; with an
    // empty list stdout stays empty.
    for (const EntryMove& move : moved.moves) {
        context.out << "entry " << move.number << ": data ";
        // An entry that moves from 0x110000 to 0x120040 prints both offsets, 0110000 -> 0120040;
        // one that keeps its place prints a single offset.
        if (move.from == move.to)
            context.out << "stays at " << DataOffsetText(move.from) << '\n';
        else
            context.out << DataOffsetText(move.from) << " -> " << DataOffsetText(move.to) << '\n';
    }
    return moved.result;
}

} // namespace

Command RebasePatchCommand()
{
    // The counts 2, 2 cover FLASH and PATCH, both of which RunRebasePatch reads by index without a
    // check.
    return { "rebase-patch", "rebase-patch FLASH PATCH -o OUT [--installed P]...",
        "Moves PATCH, made for FLASH, onto FLASH as the installed patches P leave it (checked as check-patch checks "
        "them). PATCH must apply to FLASH alone. Every table entry it changes gets in OUT the same picture (width, "
        "height, type and stored data bytes), placed by Save Patch's rules on that state: in its slot there when it "
        "fits, else in free flash there. Every PNG it changes is written at the same offset with old bytes from that "
        "state, and every other line is kept while its old bytes still match that state. An entry or PNG that an "
        "installed patch changed too, or another line whose old bytes no longer match, stops the command with the "
        "line and the installed patch named, and no OUT. OUT is checked against that state before it is written. "
        "Prints one line per entry: entry N: data FROM -> TO, or entry N: data stays at OFFSET (seven hex digits, as "
        "the list's PICoffset).",
        { "-o", "--installed" }, 2, 2, RunRebasePatch };
}

} // namespace pictavo::cli
