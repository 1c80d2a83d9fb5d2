// show and make-demo: one picture of the list, and a fullflash to try the
// program on.

// std
#include <map>

#include "app/demoflash.h"
#include "app/pictureview.h"
#include "cli/clicommand.h"
#include "foundations/fsactions.h"

namespace pictavo::cli {

namespace {

// Turns a failed outcome into the line for stderr. RunShow calls it only when the outcome is not
// Shown, so the default branch speaks for the remaining failures.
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

// The row number is parsed before the fullflash is opened, so a malformed one is reported without
// reading the file. Whether the row exists can be tested only afterwards, when the list is filled.
CommandResult RunShow(Context& context)
{
    const int entry = ParseEntryNumber(context.args.positional[1]);
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    Program& program = context.program;
    // Rows count from 0, so a list of 5 rows accepts 0 to 4 and refuses 5.
    if (entry >= static_cast<int>(program.rows.size())) {
        context.err << "no row " << entry << ": the picture list has " << program.rows.size() << " rows\n";
        return CommandResult::stopped();
    }
    // ShowSelectedPicture takes no row number; it is told which picture to show through this
    // field, which must therefore be set first.
    program.selectedRow = entry;
    const ShowOutcome outcome = ShowSelectedPicture(program);
    if (outcome != ShowOutcome::Shown) {
        context.err << OutcomeReason(outcome) << '\n';
        // The exit result is derived from the outcome, while the text for the user has already
        // gone to stderr. Nothing reaches stdout on this path.
        return ResultOf(outcome);
    }
    context.out << program.pictureDescription() << '\n';
    return CommandResult::completed();
}

// Maps the option's exact lower-case name to a kind and throws UsageError for anything else. A
// missing option means "sgold".
FlashKind PlatformArgument(const Arguments& args)
{
    static const std::map<std::string, FlashKind> kinds
        = { { "sgold", FlashKind::SGold }, { "newsgold", FlashKind::NewSGold }, { "e71", FlashKind::E71 } };
    const std::string name = args.value("--platform").value_or("sgold");
    const auto found = kinds.find(name);
    if (found == kinds.end())
        throw UsageError { "unknown platform: " + name + " (sgold, newsgold or e71)" };
    return found->second;
}

CommandResult RunMakeDemo(Context& context)
{
    const FlashKind kind = PlatformArgument(context.args);
    const std::string& path = context.args.positional[0];
    // The question is settled before the image is built. A file that is kept ends the command as
    // cancelled, a failed write below as stopped.
    if (!context.program.confirmOverwrite(TextPath(path))) {
        context.err << path << " exists; --force writes over it\n";
        return CommandResult::cancelled();
    }
    if (!WriteWholeFile(TextPath(path), MakeDemoFlash(kind).image)) {
        context.err << "cannot write " << path << '\n';
        return CommandResult::stopped();
    }
    CommandResult result;
    result.written.push_back(TextPath(path));
    return result;
}

// The constructor does the work during static initialization, and nothing refers to the object by
// name afterwards. RunShow reads positional[0] and positional[1], which fits the counts 2, 2.
const Registration show({ "show", "show FLASH N",
    "Selects row N (0-based) of the picture list of FLASH, decodes it as the list selection does "
    "and prints the picture description. A row that cannot be shown prints nothing and exits 1.",
    {}, 2, 2, RunShow });
// RunMakeDemo reads only positional[0] and the --platform value, which fits the counts 1, 1 and
// the single option listed.
const Registration makeDemo({ "make-demo", "make-demo OUT [--platform sgold|newsgold|e71]",
    "Writes a synthetic fullflash to OUT (default platform sgold): an identity block, a "
    "picture index table of pictures of every stored kind drawn by the program, embedded "
    "PNG, GIF and XML files, and erased free flash.",
    { "--platform" }, 1, 1, RunMakeDemo });
} // namespace

} // namespace pictavo::cli
