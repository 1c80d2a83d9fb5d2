// associate: ties ".gpf" and ".gpf2" files to the window program.

#include "app/associationoffer.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "shell/gpfassociation.h"

namespace pictavo::cli {

namespace {
// Finds the store and the window program once for both uses, so the check asks about the same path
// that a registration would write.
CommandResult RunAssociate(Context& context)
{
    const std::unique_ptr<AssociationStore> store = PlatformAssociationStore();
    const std::filesystem::path programPath = WindowProgramPath(context.program.paths.programFolder);
    if (context.args.has("--check")) {
        // The answer is only printed; either one completes the command, and the missing-program
        // test below is not reached.
        const bool associated = GpfFileTypesAssociated(context.program, *store, programPath);
        context.out << (associated ? "associated" : "not associated") << '\n';
        return CommandResult::completed();
    }
    // An association with a program that is not there would open nothing.
    if (FileMissing(programPath)) {
        context.err << "pictavo-cli associate: the window program is missing: " << PathText(programPath) << '\n';
        return CommandResult::stopped();
    }
    // Reached only without --check and with the program in its place.
    RegisterGpfFileTypes(*store, programPath);
    return CommandResult::completed();
}

} // namespace

// The command takes no file arguments, since the program path comes from the folder of the running
// one.
Command AssociateCommand()
{
    return { "associate", "associate [--check]",
        "The \".gpf\"/\".gpf2\" file-type association of the window program pictavo in the "
        "folder of pictavo-cli. --check prints \"associated\" or \"not associated\" (exit 0 "
        "either way); without it, registers both extensions for that program without asking.",
        { "--check" }, 0, 0, RunAssociate };
}

} // namespace pictavo::cli
