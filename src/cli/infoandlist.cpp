// info and list: what a fullflash is and what its picture index table holds.

// std
#include <sstream>

#include "app/fullflashcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"

namespace pictavo::cli {

namespace {
void PrintJson(const Program& program, std::ostream& out)
{
    const FullflashIdentity& identity = program.flash.identity;
    out << "{\"model\":" << JsonString(identity.model) << ",\"firmware\":" << JsonString(identity.firmware)
        << ",\"languagePack\":" << JsonString(identity.languagePack)
        << ",\"manufacturer\":" << JsonString(identity.manufacturer)
        << ",\"platform\":" << JsonString(identity.platform)
        << ",\"newSGold\":" << (identity.newSGold ? "true" : "false")
        << ",\"PITadr\":" << JsonString(identity.pitAddress) << ",\"entrySize\":" << EntrySize(program.flash.layout())
        << ",\"picnum\":" << program.flash.picnum << ",\"entries\":" << program.rows.size() << "}\n";
}

// The identity with its texts fit for a terminal, so that a CR in a field
// does not split its line and an ESC does not reach the terminal.
FullflashIdentity ShownIdentity(FullflashIdentity identity)
{
    for (std::string* field :
        { &identity.model, &identity.firmware, &identity.languagePack, &identity.platform, &identity.manufacturer })
        *field = TerminalText(*field);
    return identity;
}

void PrintLines(const std::string& text, std::ostream& out)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line, '\r'))
        out << line << '\n';
}

CommandResult RunInfo(Context& context)
{
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    if (context.args.has("--json"))
        PrintJson(context.program, context.out);
    else
        PrintLines(
            InformationText(ShownIdentity(context.program.flash.identity), context.program.catalogue), context.out);
    return CommandResult::completed();
}

CommandResult RunList(Context& context)
{
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    context.out << "n#\thex\twidth\theight\tType\tPIToffset\tPICoffset\n";
    for (const PictureRow& row : context.program.rows)
        context.out << row.number << '\t' << row.hex << '\t' << row.width << '\t' << row.height << '\t' << row.type
                    << '\t' << row.pitOffset << '\t' << row.picOffset << '\n';
    return CommandResult::completed();
}

} // namespace

Command InfoCommand()
{
    return { "info", "info [--json] FLASH",
        "Opens FLASH as a fullflash and prints its identity: the fullflash information text, or with "
        "--json one JSON object (model, firmware, languagePack, manufacturer, platform, newSGold, "
        "PITadr, entrySize, picnum, entries).",
        { "--json" }, 1, 1, RunInfo };
}

Command ListCommand()
{
    return { "list", "list FLASH",
        "Prints the picture list of FLASH: a header line, then the seven texts of each row separated "
        "by TABs.",
        {}, 1, 1, RunList };
}

} // namespace pictavo::cli
