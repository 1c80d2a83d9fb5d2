// show: one picture of the list, decoded as the list selection does.

#include "app/pictureview.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"

namespace pictavo::cli {

namespace {

// Gives the reason for stderr. The default branch covers each outcome without a text of its own,
// Shown included, so it must be called only after a failure.
std::string OutcomeReason(ShowOutcome outcome)
{
    switch (outcome) {
    case ShowOutcome::UnsupportedDepth:
        return "the picture's bit depth is not supported";
    case ShowOutcome::TooLarge:
        return "the picture is larger than 241 x 321 pixels";
    default:
        return "the row has no picture that can be shown";
    }
}

// The number is parsed before FLASH is opened, so a malformed one fails without any file reading.
CommandResult RunShow(Context& context)
{
    const int entry = ParseEntryNumber(context.args.positional[1]);
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    Program& program = context.program;
    // ListRow needs the opened picture list, so it can run only after OpenFlashArgument. SelectRow
    // is given the position it returns, not the typed number, and its outcome decides what is
    // printed.
    const ShowOutcome outcome = SelectRow(program, ListRow(context, entry).position);
    if (outcome != ShowOutcome::Shown) {
        context.err << OutcomeReason(outcome) << '\n';
        // The reason goes to stderr only, so stdout stays empty for a row that cannot be shown.
        return ResultOf(outcome);
    }
    context.out << program.pictureDescription() << '\n';
    return CommandResult::completed();
}

} // namespace

Command ShowCommand()
{
    return { "show", "show FLASH N",
        "Selects row N (0-based) of the picture list of FLASH, decodes it as the list selection does "
        "and prints the picture description. A row that cannot be shown prints nothing and exits 1.",
        {}, 2, 2, RunShow };
}

} // namespace pictavo::cli
