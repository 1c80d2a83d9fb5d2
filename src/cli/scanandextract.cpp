// scan, extract-vkp and extract-gpn: the Tools menu's extraction commands.

// std
#include <filesystem>
#include <system_error>

#include "app/extractioncommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/pathtext.h"

namespace pictavo::cli {

namespace {
EmbeddedKind KindArgument(const Context& context)
{
    const std::optional<std::string> kind = context.args.value("--kind");
    if (!kind)
        throw UsageError { "--kind gif|png|xml is required" };
    if (*kind == "gif")
        return EmbeddedKind::Gif;
    if (*kind == "png")
        return EmbeddedKind::Png;
    if (*kind == "xml")
        return EmbeddedKind::Xml;
    throw UsageError { "not a kind: " + *kind };
}

// Queues the input file and the output folder as the dialogs' answers; the
// folder is made when it does not exist yet. False when it cannot be made.
bool QueueAnswers(Context& context)
{
    const std::optional<std::string> folder = context.args.value("-o");
    if (!folder)
        throw UsageError { "-o DIR is required" };
    if (!MakeOutputFolder(context, *folder))
        return false;
    context.prompter.queueFileAnswer(context.args.positional[0]);
    context.prompter.queueFolderAnswer(*folder);
    return true;
}

void PrintFiles(const std::vector<std::filesystem::path>& files, std::ostream& out)
{
    for (const std::filesystem::path& file : files)
        out << PathText(file) << '\n';
}

int RunScan(Context& context)
{
    const EmbeddedKind kind = KindArgument(context);
    if (!QueueAnswers(context))
        return kStopped;
    const auto written = ExtractEmbeddedFiles(context.program, kind);
    if (context.prompter.successCount() > 0)
        context.out << written.size() << '\n';
    return kCompleted;
}

int RunExtractVkp(Context& context)
{
    if (!QueueAnswers(context))
        return kStopped;
    PrintFiles(ExtractFromGraphPatch(context.program), context.out);
    return kCompleted;
}

int RunExtractGpn(Context& context)
{
    if (!QueueAnswers(context))
        return kStopped;
    PrintFiles(ExtractFromGPN(context.program), context.out);
    return kCompleted;
}

} // namespace

Command ScanCommand()
{
    return { "scan", "scan FILE --kind gif|png|xml -o DIR",
        "Extract GIFs/PNGs/XMLs: writes every GIF, PNG or XML file embedded in FILE into DIR, "
        "named after its offset, and prints the number of files written. Existing files are "
        "kept unless --force is given.",
        { "--kind", "-o" }, 1, 1, RunScan };
}

Command ExtractVkpCommand()
{
    return { "extract-vkp", "extract-vkp PATCH -o DIR",
        "Extract from Graph.Patch: writes the pictures of the ViKlay patch PATCH as GPF or "
        "GPF2 files and its PNG blocks as PNG files into DIR, and prints the path of each "
        "file written. Existing files are kept unless --force is given.",
        { "-o" }, 1, 1, RunExtractVkp };
}

Command ExtractGpnCommand()
{
    return { "extract-gpn", "extract-gpn GPN -o DIR",
        "Extract from GPN: writes the GPF and GPF2 files held in GPN into DIR and prints "
        "the path of each file written. Existing files are kept unless --force is given.",
        { "-o" }, 1, 1, RunExtractGpn };
}

} // namespace pictavo::cli
