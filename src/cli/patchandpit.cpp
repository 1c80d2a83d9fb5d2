// patch, backup-pit and rebuild-pit: replacement pictures and PNGs into a
// patch, and the picture index table with its picture area as raw files.

// std
#include <filesystem>
#include <vector>

#include "app/installedpatches.h"
#include "app/patchcommands.h"
#include "app/pitcommands.h"
#include "app/replacementcommands.h"
#include "cli/clicommand.h"
#include "cli/commandtable.h"
#include "foundations/pathtext.h"

namespace pictavo::cli {

namespace {

// One --replace argument, split into the row number and the file name; ReplaceArguments lets no
// empty file name through.
struct Replacement {
    int number = 0;
    std::string file;
};

// Splits each argument at its first equals sign, so "12=a=b.gpf" means row 12 and the file
// "a=b.gpf". The order of the command line is kept, and it is the order in which LoadReplacements
// loads the pictures.
std::vector<Replacement> ReplaceArguments(const Arguments& args)
{
    std::vector<Replacement> replacements;
    for (const std::string& text : args.all("--replace")) {
        const std::size_t equals = text.find('=');
        // Refuses an argument without an equals sign as well as one that ends in it, such as
        // "12=". The number itself is left to ParseEntryNumber.
        if (equals == std::string::npos || equals + 1 == text.size())
            throw UsageError { "--replace takes N=FILE, not " + text };
        replacements.push_back({ ParseEntryNumber(text.substr(0, equals)), text.substr(equals + 1) });
    }
    return replacements;
}

// The menu always chooses a compressed type; a type given without 0x80 is
// the answer Cancel to the compression question.
struct ChosenType {
    // ChosenTypeCode sets bit 0x80 in every code it returns, so the uncompressed choice is carried
    // by keepCompressed and not by this value.
    int typeCode = 0x88;
    // Gives the same answer for every picture of the run, since it depends only on the --type
    // argument.
    CompressionAnswer keepCompressed;
};

// Splits the --type value into the two things the window would ask for. "88" gives 0x88 with the
// answer true; "08" gives 0x88 as well, but with the answer false.
ChosenType ChosenTypeCode(const Context& context)
{
    const int code = ParseEncodedTypeCode(context.args.value("--type").value_or("88"));
    const bool compressed = (code & 0x80) != 0;
    // The flag is captured by value because the answer is called after this function has returned.
    return { code | 0x80, [compressed] { return compressed; } };
}

// Every position is checked before the first picture is loaded.
bool LoadReplacements(Context& context, const std::vector<Replacement>& replacements, const ChosenType& type)
{
    Program& program = context.program;
    // The row is not needed here; ListRow is called for its check of the number, and the cast
    // marks the result as dropped on purpose.
    for (const Replacement& replacement : replacements)
        static_cast<void>(ListRow(context, replacement.number));
    for (const Replacement& replacement : replacements) {
        const LoadPictureRequest request { replacement.number, replacement.file, type.typeCode, type.keepCompressed };
        // The first picture that fails ends the loop, and both callers then return before they
        // write any output. An empty list goes straight through and counts as success.
        if (!program.run([&] { return LoadPicture(program, request); }).wentThrough())
            return false;
    }
    return true;
}

// Prints the names of the two files a table command wrote.
CommandResult PrintTableFiles(Context& context, CommandResult result, const std::string& folder)
{
    // The note comes first and covers the run that kept existing files; the names below are
    // printed only for a result that went through.
    NoteKeptFile(context, result, "the table or picture area file in " + folder + " exists; --force writes over it");
    if (result.wentThrough())
        for (const std::filesystem::path& file : result.written)
            context.out << PathText(file.filename()) << '\n';
    return result;
}

// The patches FLASH carries: the replacements are planned on FLASH as they
// leave it.
bool InstallPatchArguments(Context& context)
{
    const std::vector<std::string> installed = context.args.all("--installed");
    // Without --installed nothing is run, and the replacements are planned on FLASH as it was
    // opened.
    if (installed.empty())
        return true;
    Program& program = context.program;
    return program.run([&] { return InstallPatches(program, { installed }); }).wentThrough();
}

// All arguments are parsed before the fullflash is opened. The later steps build on one another
// inside the Program: installed patches, single replacements, the replacement folder, the PNG
// changes and at last the patch file. A step that fails returns before SavePatch, so no patch is
// written from half of the requested changes.
CommandResult RunPatch(Context& context)
{
    const std::string out = RequiredValue(context.args, "-o", "OUT");
    const ChosenType type = ChosenTypeCode(context);
    const std::vector<Replacement> replacements = ReplaceArguments(context.args);
    // The conditions run from left to right and stop at the first failure. This order matters:
    // rows can be checked only once the fullflash is open, and the installed patches must be in
    // place before any picture is planned.
    if (!OpenFlashArgument(context, context.args.positional[0]) || !InstallPatchArguments(context)
        || !LoadReplacements(context, replacements, type))
        return CommandResult::stopped();
    Program& program = context.program;
    // The folder comes after the single --replace files, the order the help text gives, and shares
    // their type and compression answer.
    if (const auto folder = context.args.value("--replace-dir")) {
        const LoadPicturesRequest request { *folder, type.typeCode, type.keepCompressed };
        if (!program.run([&] { return LoadPictures(program, request); }).wentThrough())
            return CommandResult::stopped();
    }
    // The PNGs are changed one at a time in the order given, and the first failure ends the
    // command.
    for (const std::string& png : context.args.all("--change-png"))
        if (!program.run([&] { return ChangePNG(program, { png }); }).wentThrough())
            return CommandResult::stopped();
    CommandResult result = SavePatch(program, { PatchPath(out), ForceAnswer(context.args) });
    NoteKeptFile(context, result, out + " exists; --force writes over it");
    return result;
}

// The fullflash is opened before the folder is made, so a FLASH that cannot be opened leaves no
// new folder behind.
CommandResult RunBackupPit(Context& context)
{
    const std::string folder = RequiredValue(context.args, "-o", "DIR");
    if (!OpenFlashArgument(context, context.args.positional[0]) || !MakeOutputFolder(context, folder))
        return CommandResult::stopped();
    Program& program = context.program;
    const BackUpPitRequest request { TextPath(folder), ForceAnswer(context.args) };
    return PrintTableFiles(context, program.run([&] { return BuckUpPIT(program, request); }), folder);
}

// The destination folder is made only after every replacement has loaded, so a wrong row number or
// an unreadable picture leaves no new folder. The replacements are not part of the request: they
// reach RebuildPIT through the Program that LoadReplacements worked on.
CommandResult RunRebuildPit(Context& context)
{
    const std::string source = RequiredValue(context.args, "--from", "DIR");
    const std::string destination = RequiredValue(context.args, "-o", "DIR");
    const ChosenType type = ChosenTypeCode(context);
    const std::vector<Replacement> replacements = ReplaceArguments(context.args);
    if (!OpenFlashArgument(context, context.args.positional[0]) || !LoadReplacements(context, replacements, type)
        || !MakeOutputFolder(context, destination))
        return CommandResult::stopped();
    Program& program = context.program;
    const RebuildPitRequest request { source, TextPath(destination), ForceAnswer(context.args) };
    return PrintTableFiles(context, program.run([&] { return RebuildPIT(program, request); }), destination);
}

} // namespace

Command PatchCommand()
{
    // The option list names what RunPatch and its helpers ask for, so an option added to one of
    // them belongs here too. RunPatch reads positional[0] unchecked, which fits the counts 1, 1.
    return { "patch",
        "patch FLASH -o OUT [--type T] [--replace N=FILE]... [--replace-dir DIR] "
        "[--change-png FILE]... [--installed PATCH]...",
        "Loads replacement pictures of type T (default 88; a type without 0x80 is stored "
        "uncompressed unless --compress-gpf, which compresses without asking): FILE for row N for each --replace, in "
        "the "
        "order given, then every picture "
        "of DIR named after its row; then changes each PNG of the fullflash named by a --change-png "
        "file (its name is its offset); then saves the ViKlay patch OUT (\".vkp\" is appended when "
        "missing). With --installed (repeatable) everything is planned on FLASH as the installed patches leave it, in "
        "the order given: they are checked first as check-patch checks them, and any problem stops the command; "
        "free flash, old bytes, the table and the pictures kept in place are taken from that state, so OUT "
        "installs cleanly after them, and its header names them in comment lines. Prints nothing on success.",
        { "-o", "--type", "--replace", "--replace-dir", "--change-png", "--installed" }, 1, 1, RunPatch };
}

Command BackupPitCommand()
{
    return { "backup-pit", "backup-pit FLASH -o DIR",
        "Copies the picture index table and the picture area of FLASH into DIR as files named "
        "after their offsets, and prints the two file names.",
        { "-o" }, 1, 1, RunBackupPit };
}

Command RebuildPitCommand()
{
    // Both folders are required by RunRebuildPit, which throws a usage error for a missing one
    // before it opens FLASH.
    return { "rebuild-pit", "rebuild-pit FLASH --from DIR -o DIR [--type T] [--replace N=FILE]...",
        "Loads the --replace pictures as patch does, then rebuilds the picture index table and "
        "the picture area of FLASH from the GPF and GPF2 files of --from DIR (named after "
        "their rows; a missing one becomes a 1 x 1 picture) into the -o DIR, and prints the "
        "two file names.",
        { "--from", "-o", "--type", "--replace" }, 1, 1, RunRebuildPit };
}

} // namespace pictavo::cli
