/*
 * Builds the list of commands on the first call and hands out the same one afterwards, so the
 * pointers FindCommand returns into it stay valid until the program ends.
 */
#include "cli/commandtable.h"

namespace pictavo::cli {

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = { InfoCommand(), ListCommand(), ShowCommand(), ExportCommand(),
        ConvertCommand(), PatchCommand(), BackupPitCommand(), RebuildPitCommand(), ScanCommand(), ExtractVkpCommand(),
        ExtractGpnCommand(), MakeDemoCommand(), CheckPatchCommand(), ApplyPatchCommand(), RebasePatchCommand(),
        DiffFlashCommand(), MapCommand(), AssociateCommand() };
    return commands;
}

} // namespace pictavo::cli
