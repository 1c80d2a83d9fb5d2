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
// Compares the value exactly, so "png" is accepted and "PNG" throws. There is no default: a
// missing --kind is a usage error of its own with its own message.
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

// The input file and the output folder from the arguments; the folder is
// made when it does not exist yet. nullopt when it cannot be made.
std::optional<ExtractionRequest> RequestOf(Context& context)
{
    const std::optional<std::string> folder = context.args.value("-o");
    // Tested before MakeOutputFolder, so that a call without -o ends as a usage error and creates
    // nothing.
    if (!folder)
        throw UsageError { "-o DIR is required" };
    if (!MakeOutputFolder(context, *folder))
        return std::nullopt;
    // The input path is passed on as it was typed. It is not opened here, so a FILE that cannot be
    // read shows up only in the extraction itself, after the folder has been made.
    return ExtractionRequest { context.args.positional[0], *folder, ForceAnswer(context.args) };
}

// The kind is parsed before RequestOf, because RequestOf makes the output folder: a wrong --kind
// then leaves no new folder behind.
CommandResult RunScan(Context& context)
{
    const EmbeddedKind kind = KindArgument(context);
    const auto request = RequestOf(context);
    if (!request)
        return CommandResult::stopped();
    CommandResult result = ExtractEmbeddedFiles(context.program, kind, *request);
    // The count is printed only for a completed run, where it may be 0. A run that ended otherwise
    // prints no number, so a script cannot take a partial count for the full one.
    if (result.isCompleted())
        context.out << result.written.size() << '\n';
    return result;
}

// The shared body of extract-vkp and extract-gpn, which differ only in the function passed as
// command. That function must take the Program and the request and list the files it wrote in its
// result.
CommandResult PrintingFiles(Context& context, CommandResult (*command)(Program&, const ExtractionRequest&))
{
    const auto request = RequestOf(context);
    if (!request)
        return CommandResult::stopped();
    CommandResult result = command(context.program, *request);
    // The outcome is not tested first, so files listed by a run that did not complete are printed
    // as well. RunScan differs here: it prints only after completion.
    for (const std::filesystem::path& file : result.written)
        context.out << PathText(file) << '\n';
    return result;
}

// The command line side adds nothing of its own; the result of ExtractFromGraphPatch comes back
// unchanged after its files are printed.
CommandResult RunExtractVkp(Context& context)
{
    return PrintingFiles(context, ExtractFromGraphPatch);
}

CommandResult RunExtractGpn(Context& context)
{
    return PrintingFiles(context, ExtractFromGPN);
}

} // namespace

Command ScanCommand()
{
    // RunScan needs both --kind and -o although they are written as options, and throws a usage
    // error when either is missing.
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
