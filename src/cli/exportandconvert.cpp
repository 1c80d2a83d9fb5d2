// export and convert: pictures of a fullflash into files, and pictures from
// one file format into another.

#include "app/exportcommands.h"
#include "app/filemenu.h"
#include "app/pictureendings.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"

namespace pictavo::cli {

namespace {
// The folder format alone does not tell .gpf from .gpf2, so the extension travels with it.
struct ExportFormat {
    FolderFormat folder = FolderFormat::Bmp;
    const char* extension = ".bmp";
};

// The names are matched exactly and in lower case: png passes, PNG or .png throws.
ExportFormat ParseExportFormat(const Arguments& args)
{
    const std::optional<std::string> format = args.value("--format");
    if (!format)
        throw UsageError { "--format is required" };
    if (*format == "bmp")
        return { FolderFormat::Bmp, ".bmp" };
    if (*format == "png")
        return { FolderFormat::Png, ".png" };
    if (*format == "gpf")
        return { FolderFormat::Gpf, ".gpf" };
    if (*format == "gpf2")
        return { FolderFormat::Gpf, ".gpf2" };
    throw UsageError { "unknown format " + *format + " (bmp, png, gpf or gpf2)" };
}

// Gives the list positions to export, in the order the --entry options were given; a repeated
// entry stays repeated. The flash must be open already, since ListRow checks each number against
// its rows.
std::vector<int> ChosenPositions(const Context& context)
{
    const std::vector<std::string> entries = context.args.all("--entry");
    if (entries.empty())
        return AllPositions(context.program);
    std::vector<int> positions;
    positions.reserve(entries.size());
    for (const std::string& entry : entries)
        positions.push_back(ListRow(context, ParseEntryNumber(entry)).position);
    return positions;
}

CommandResult RunExport(Context& context)
{
    // Parsed before the flash is opened, so a wrong format costs no reading.
    const ExportFormat format = ParseExportFormat(context.args);
    if (!OpenFlashArgument(context, context.args.positional[0]))
        return CommandResult::stopped();
    // The entries are checked before the output folder is made, so a row beyond the list leaves no
    // empty folder behind.
    const std::vector<int> positions = ChosenPositions(context);
    const std::string folder = context.args.value("-o").value_or(".");
    if (!MakeOutputFolder(context, folder))
        return CommandResult::stopped();
    const FolderExportRequest request { format.folder, positions, folder, format.extension, ForceAnswer(context.args) };
    CommandResult result = ExportEntriesToFolder(context.program, request);
    // The count is printed even when the export was cancelled or skipped rows, so a script has to
    // look at the exit code too.
    context.out << result.written.size() << '\n';
    NoteKeptFile(context, result, "pictavo-cli export: ended at a file that exists; --force writes over it");
    // Rows asked for by name are the point of the command: one not written fails it.
    const bool named = !context.args.all("--entry").empty();
    // Without --entry, skipped rows and files leave the outcome as it is, and RunCommand merely
    // names the files that were kept.
    if (named && (!result.skippedRows.empty() || !result.skippedFiles.empty()))
        return std::move(result).endedAs(Outcome::Stopped);
    return result;
}

// The input is opened as File > Open opens it, the missing-file message
// included; only a fullflash is no input here.
CommandResult LoadInput(Context& context, const std::string& input)
{
    const std::optional<PictureFileKind> kind = PictureKindOf(input, EndingUse::FileOpen);
    // An ending of no known kind gives an empty optional, which differs from both values and is
    // refused here as well.
    if (kind != PictureFileKind::Gpf && kind != PictureFileKind::Outside)
        throw UsageError { "IN must end in .gpf, .gpf2, .bmp, .gif, .jpg or .png" };
    return OpenChosenFile(context.program, input);
}

// Saves the picture buffer as OUT by its ending, the questions answered by
// the arguments.
CommandResult SaveOutput(Context& context, const std::string& output)
{
    Program& program = context.program;
    const OverwriteAnswer force = ForceAnswer(context.args);
    // Alpha applies to BMP and PNG only; the GPF branch below does not look at --no-alpha.
    const bool withAlpha = !context.args.has("--no-alpha");
    const std::string ending = LowerCaseEnding(output);
    if (ending == ".bmp")
        return SaveBufferAsBMP(program, { output, withAlpha, force });
    if (ending == ".png")
        return SaveBufferAsPNG(program, { output, withAlpha, force });
    // Dereferenced without a check: CheckOutput must have run first, as it throws when a GPF
    // output has no --type.
    const int typeCode = ParseEncodedTypeCode(*context.args.value("--type"));
    // The choice of compression is passed on as the answer to a question, while the type code is
    // handed over with 0x80 set either way. So --type 05 sends 0x85 with the answer false, and
    // --type 85 sends 0x85 with the answer true.
    const bool compressed = (typeCode & 0x80) != 0;
    return SaveEncodedGpf(program, { output, typeCode | 0x80, [compressed] { return compressed; }, force });
}

// OUT's ending and the type code a GPF needs are checked before anything is
// read.
void CheckOutput(const Context& context, const std::string& output)
{
    const std::string ending = LowerCaseEnding(output);
    if (ending == ".bmp" || ending == ".png")
        return;
    if (PictureKindOf(output, EndingUse::FileOpen) != PictureFileKind::Gpf)
        throw UsageError { "OUT must end in .bmp, .png, .gpf or .gpf2" };
    const std::optional<std::string> type = context.args.value("--type");
    if (!type)
        throw UsageError { "--type is required for a GPF or GPF2 output" };
    // Called only for its exception; SaveOutput parses the value again when it needs the code.
    static_cast<void>(ParseEncodedTypeCode(*type));
}

// Converts in two steps that share the program's picture buffer: LoadInput fills it and SaveOutput
// writes it out. Each step has its own program.run and so its own result, and the saving starts
// only after a load that went through.
CommandResult RunConvert(Context& context)
{
    const std::string& input = context.args.positional[0];
    const std::string& output = context.args.positional[1];
    CheckOutput(context, output);
    const CommandResult loaded = context.program.run([&] { return LoadInput(context, input); });
    // A load can go through and still leave no picture description; that counts as stopped, so
    // nothing is saved.
    if (!loaded.wentThrough() || context.program.pictureDescription().empty())
        return CommandResult::stopped();
    // Told only of a picture that was written.
    const std::string description = context.program.pictureDescription();
    CommandResult saved = context.program.run([&] { return SaveOutput(context, output); });
    if (saved.wentThrough())
        context.out << description << '\n';
    NoteKeptFile(
        context, saved, "pictavo-cli convert: " + output + " exists and was not overwritten (--force overwrites)");
    return saved;
}

} // namespace

// The value options named here must also stand in kValueOptions, and the two ones demand exactly
// one positional argument, which RunExport reads as positional[0].
Command ExportCommand()
{
    return { "export", "export FLASH --format bmp|png|gpf|gpf2 [--entry N]... [-o DIR]",
        "Without --entry, the folder export of every row of FLASH into DIR (default: the "
        "current folder, made when missing): BMP as \"Save as BMPs\", GPF or GPF2 as \"Save "
        "as GPFs\" (the stored data behind a new header), PNG the same way through the PNG "
        "export. With --entry N (repeatable, 0-based list positions) only those rows. Files "
        "are named with the numbered file names. Prints the number of files written.",
        { "--format", "--entry", "-o" }, 1, 1, RunExport };
}

// The last 1 is outputPositional. It keeps OUT from being listed among the inputs, which no output
// may replace; without it, --force could not write over an existing OUT.
Command ConvertCommand()
{
    return { "convert", "convert IN OUT [--type T] [--no-alpha]",
        "Opens IN as File > Open would (.gpf/.gpf2 as GPF files; .bmp, .gif, .jpg and .png "
        "through the picture loader, which tells the format by the first bytes) and saves "
        "the picture as OUT by its extension: .bmp and .png with alpha unless --no-alpha, "
        ".gpf and .gpf2 encoded with type code T (required; 0x80 set means compressed, and "
        "--compress-gpf compresses whatever T says). "
        "Prints the picture description or the loader's caption.",
        { "--type", "--no-alpha" }, 2, 2, RunConvert, 1 };
}

} // namespace pictavo::cli
