// info and list: what a fullflash is and what its picture index table holds.

// std
#include <algorithm>
#include <array>
#include <sstream>

#include "app/fullflashcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/hextext.h"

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
        << ",\"PITadr\":" << JsonString(PitAddressText(identity))
        << ",\"entrySize\":" << EntrySize(program.flash.layout()) << ",\"picnum\":" << program.flash.picnum
        << ",\"entries\":" << program.rows.size() << "}\n";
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

void PrintTabbed(const std::array<std::string, kPictureListColumns.size()>& texts, std::ostream& out)
{
    for (std::size_t column = 0; column < texts.size(); ++column)
        out << (column == 0 ? "" : "\t") << texts[column];
    out << '\n';
}

void PrintListText(const std::vector<PictureRow>& rows, std::ostream& out)
{
    std::array<std::string, kPictureListColumns.size()> header;
    std::copy(kPictureListColumns.begin(), kPictureListColumns.end(), header.begin());
    PrintTabbed(header, out);
    for (const PictureRow& row : rows)
        PrintTabbed(RowTexts(row).columns(), out);
}

// One row a line inside the array, so a script may also read it line by line.
void PrintListJson(const std::vector<PictureRow>& rows, std::ostream& out)
{
    out << '[';
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PictureRow& row = rows[i];
        out << (i == 0 ? "\n" : ",\n") << "{\"number\":" << row.position << ",\"width\":" << row.width
            << ",\"height\":" << row.height << ",\"type\":\"" << HexText(row.typeCode, 2) << "\",\"type2\":\""
            << HexText(row.secondType, 2) << "\",\"pitOffset\":" << row.entryOffset
            << ",\"picOffset\":" << row.dataOffset << '}';
    }
    out << (rows.empty() ? "]\n" : "\n]\n");
}

CommandResult RunList(Context& context)
{
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    // Printed at once: thousands of texts one by one to the standard output
    // would each take its lock and its write call through the C library.
    std::ostringstream text;
    if (context.args.has("--json"))
        PrintListJson(context.program.rows, text);
    else
        PrintListText(context.program.rows, text);
    context.out << text.view();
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
    return { "list", "list [--json] FLASH",
        "Prints the picture list of FLASH: a header line, then the seven texts of each row separated "
        "by TABs. With --json, one JSON array of the rows instead, each {\"number\", \"width\", "
        "\"height\", \"type\", \"type2\", \"pitOffset\", \"picOffset\"}: the list position, the sizes "
        "and the table entry's and the picture data's file offsets as numbers; the type code and the "
        "second type byte as two hex digits each, as the Type column shows them.",
        { "--json" }, 1, 1, RunList };
}

} // namespace pictavo::cli
