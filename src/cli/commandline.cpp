/*
 * Takes the words of the process from argv to an exit code. RunCommandLine finds the command, has
 * ParseArguments sort the words, and answers --help and a wrong argument count from the command
 * table alone. Only then does RunCommand build the Program, record the input files, apply the
 * settings and call the command's own function. Faults found before that point and a UsageError
 * thrown after it end alike, with a message, the command's help on stderr and kUsage.
 */
#include "cli/commandline.h"

// Qt
#include <QCoreApplication>

// std
#include <algorithm>
#include <iostream>
#include <optional>

#include "app/programpaths.h"
#include "cli/commandtable.h"
#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "foundations/terminal.h"

namespace pictavo::cli {

namespace {
// Options that take the next word as their value, for all commands together. One that a command
// accepts but that is missing here is parsed as a flag, and its value then lands among the
// positional arguments.
const std::set<std::string> kValueOptions = { "--language", "--format", "--entry", "-o", "--type", "--replace",
    "--replace-dir", "--change-png", "--from", "--kind", "--platform", "--installed", "--width" };
// Accepted by every command without being in its own options list.
const std::vector<std::string> kGlobalOptions
    = { "--force", "--language", "--hex-filename", "--no-zero-filename", "--compress-gpf", "--progress", "--help" };

void PrintCommandList(std::ostream& out)
{
    out << "Usage: pictavo-cli COMMAND [OPTIONS] ARGS...\n\nCommands:\n";
    for (const Command& command : Commands())
        out << "  " << command.synopsis << '\n';
    out << "\nGlobal options:\n"
           "  --force             answer OK to every overwrite question\n"
           "  --language NAME     messages from NAME.lng instead of English.lng\n"
           "  --hex-filename      numbered file names in hexadecimal\n"
           "  --no-zero-filename  numbered file names without leading zeros\n"
           "  --compress-gpf      compress GPF data without asking\n"
           "  --progress          show a progress bar on stderr\n"
           "\n'pictavo-cli COMMAND --help' describes one command.\n";
}

void PrintCommandHelp(const Command& command, std::ostream& out)
{
    out << "Usage: pictavo-cli " << command.synopsis << "\n\n" << command.description << '\n';
}

bool Accepts(const Command& command, const std::string& option)
{
    return std::find(kGlobalOptions.begin(), kGlobalOptions.end(), option) != kGlobalOptions.end()
        || std::find(command.options.begin(), command.options.end(), option) != command.options.end();
}

// A language named on the command line must have its file: without it every
// message would lose its text.
void PrepareProgram(Program& program, const Arguments& args)
{
    program.settings = FirstRunSettings();
    program.settings.hexNames = args.has("--hex-filename");
    program.settings.zeroPaddedNames = !args.has("--no-zero-filename");
    program.settings.cmpGPF = args.has("--compress-gpf");
    // The optional is kept beside the setting because only a language asked for by name makes a
    // failed read an error; with the default English the command goes on.
    const std::optional<std::string> language = args.value("--language");
    program.settings.language = language.value_or("English");
    if (!ReadLanguage(program) && language)
        throw UsageError { "no language file " + *language + ".lng" };
}

// Every file named by the arguments is an input of the command, which none
// of its outputs may replace, --force or not: the positional files (the
// fullflash, a picture to convert, a patch to extract) and the pictures of
// --replace N=FILE and --change-png.
std::vector<FileIdentity> NamedInputs(const Command& command, const Arguments& args)
{
    std::vector<std::string> named = args.positional;
    // The output is taken out by its index, so this must happen before other names are appended.
    // For convert IN OUT the index is 1 and only IN stays.
    if (command.outputPositional >= 0 && command.outputPositional < static_cast<int>(named.size()))
        named.erase(named.begin() + command.outputPositional);
    // Keeps what follows the first equals sign: 3=a.png gives a.png. Without one, find returns
    // npos, npos + 1 wraps to 0 and the whole text is taken.
    for (const std::string& replacement : args.all("--replace"))
        named.push_back(replacement.substr(replacement.find('=') + 1));
    for (const std::string& png : args.all("--change-png"))
        named.push_back(png);
    std::vector<FileIdentity> inputs;
    // Paths are compared by file identity rather than spelling, so a path for which IdentityOf
    // finds none adds nothing to the list.
    for (const std::string& path : named)
        if (const std::optional<FileIdentity> identity = IdentityOf(TextPath(path)))
            inputs.push_back(*identity);
    return inputs;
}

// A list-wide command goes on past the rows it cannot write and the files
// it keeps; it names them once, so a script sees what is missing. The rows
// the command names itself, in the message the window shows too.
void ReportSkipped(const Command& command, const CommandResult& result)
{
    if (!result.skippedFiles.empty()) {
        std::cerr << "pictavo-cli " << command.name << ": existing files kept (--force writes over them):";
        for (const std::filesystem::path& file : result.skippedFiles)
            std::cerr << ' ' << PathText(file);
        std::cerr << '\n';
    }
}

int RunCommand(const Command& command, const Arguments& args)
{
    ProgramPaths paths = CommandLineProgramPaths(ProgramFolder());
    // The prompter and the progress are declared before the program that is given them, so they
    // are destroyed after it.
    CliPrompter prompter(std::cerr);
    // The bar also appears without --progress when stderr is a terminal; the flag matters when
    // stderr is redirected.
    TerminalProgress progress(std::cerr, args.has("--progress") || StandardErrorIsTerminal());
    Program program(std::move(paths), prompter, progress);
    // Set before the command runs, so that the inputs are known by the time it writes its first
    // output.
    program.commandInputs = NamedInputs(command, args);
    Context context { args, program, std::cout, std::cerr };
    // Covers PrepareProgram as well as the command, so an unknown language is reported in the same
    // form as a bad argument.
    try {
        PrepareProgram(program, args);
        const CommandResult result = program.run([&] { return command.run(context); });
        ReportSkipped(command, result);
        return ExitCode(result);
    } catch (const UsageError& usage) {
        std::cerr << "pictavo-cli " << command.name << ": " << usage.message << '\n';
        PrintCommandHelp(command, std::cerr);
        return kUsage;
    }
}
} // namespace

const Command* FindCommand(const std::string& name)
{
    const auto& commands = Commands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
    return found == commands.end() ? nullptr : &*found;
}

// Starts at argv[2], after the program and the command name. On failure args may already hold the
// words read so far, so the caller must not use it then.
bool ParseArguments(const Command& command, int argc, char** argv, Arguments& args, std::string& error)
{
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // A lone - is too short for an option and counts as positional, as does each word after
        // --, even one that starts with a dash.
        if (optionsEnded || word.size() < 2 || word[0] != '-') {
            args.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Checked against this command's list first, so an option of another command is refused
        // here and does not swallow the next word.
        if (!Accepts(command, word)) {
            error = "unknown option " + word;
            return false;
        }
        if (kValueOptions.count(word) != 0) {
            if (i + 1 >= argc) {
                error = "option " + word + " needs a value";
                return false;
            }
            // The next word is the value whatever it looks like: -o --force names a folder --force
            // and sets no flag.
            args.values[word].push_back(argv[++i]);
        } else {
            args.flags.insert(word);
        }
    }
    return true;
}

int RunCommandLine(int argc, char** argv)
{
    if (argc < 2) {
        PrintCommandList(std::cerr);
        return kUsage;
    }
    // The command must come first; a global option in its place is looked up as a command name and
    // fails, apart from --help, -h and --version.
    const std::string name = argv[1];
    if (name == "--help" || name == "-h") {
        PrintCommandList(std::cout);
        return kCompleted;
    }
    if (name == "--version") {
        std::cout << "pictavo-cli " << PICTAVO_VERSION << '\n';
        return kCompleted;
    }
    const Command* command = FindCommand(name);
    if (command == nullptr) {
        std::cerr << "pictavo-cli: unknown command " << name << "\n\n";
        PrintCommandList(std::cerr);
        return kUsage;
    }
    Arguments args;
    std::string error;
    if (!ParseArguments(*command, argc, argv, args, error)) {
        std::cerr << "pictavo-cli " << name << ": " << error << '\n';
        PrintCommandHelp(*command, std::cerr);
        return kUsage;
    }
    // Comes before the count check, so that export --help works without a FLASH argument.
    if (args.has("--help")) {
        PrintCommandHelp(*command, std::cout);
        return kCompleted;
    }
    const int count = static_cast<int>(args.positional.size());
    // The commands index args.positional without a check of their own and rely on minPositional
    // being enforced here.
    if (count < command->minPositional || count > command->maxPositional) {
        std::cerr << "pictavo-cli " << name << ": wrong number of arguments\n";
        PrintCommandHelp(*command, std::cerr);
        return kUsage;
    }
    return RunCommand(*command, args);
}

} // namespace pictavo::cli
