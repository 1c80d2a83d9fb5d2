#pragma once
// What a pictavo-cli command is, and the helpers the commands share.

// std
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/program.h"
#include "cli/cliprompter.h"

namespace pictavo::cli {

struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>> values; // option -> every value given, in order
    std::set<std::string> flags;

    [[nodiscard]] bool has(const std::string& flag) const { return flags.count(flag) != 0; }
    [[nodiscard]] std::optional<std::string> value(const std::string& option) const;
    [[nodiscard]] std::vector<std::string> all(const std::string& option) const;
};

struct Context {
    const Arguments& args;
    Program& program;
    std::ostream& out;
    std::ostream& err;
};

// Exit codes of the contract.
inline constexpr int kCompleted = 0;
inline constexpr int kStopped = 1;
inline constexpr int kUsage = 2;

// A usage error found by a command after parsing: the message goes to stderr
// with the command's usage, and the exit code is 2.
struct UsageError {
    std::string message;
};

struct Command {
    std::string name;
    std::string synopsis; // "info [--json] FLASH"
    std::string description; // one paragraph for COMMAND --help
    std::vector<std::string> options; // accepted beyond the global ones
    int minPositional = 0;
    int maxPositional = 0;
    CommandResult (*run)(Context&) = nullptr;
    // The positional argument that names the output file, if one does; every
    // other file the arguments name is an input.
    int outputPositional = -1;
};

// The one mapping from how a command ended to its exit code: a command that
// completed still fails a script when it showed a stop message on the way.
[[nodiscard]] int ExitCode(const CommandResult& result);
// Every dialog has its answer on the command line, so a command cancelled is
// one that kept an existing file at the overwrite question: the note says
// how to write over it.
void NoteKeptFile(Context& context, const CommandResult& result, const std::string& note);

// The overwrite question answered by the arguments: OK with --force.
[[nodiscard]] OverwriteAnswer ForceAnswer(const Arguments& args);
// True, after the note that says how to write over it, when OUT exists and
// --force is not given.
[[nodiscard]] bool KeptWithoutForce(Context& context, const std::string& out);

// Helpers the commands share.
[[nodiscard]] int ParseEntryNumber(const std::string& text); // throws UsageError
[[nodiscard]] int ParseTypeCode(const std::string& text); // throws UsageError
// Makes the output folder when it does not exist yet; false (with a note on
// stderr) when it cannot be made.
[[nodiscard]] bool MakeOutputFolder(Context& context, const std::string& folder);
// A type code the encoder writes: 01, 05, 08 or 0A, with or without 0x80.
[[nodiscard]] int ParseEncodedTypeCode(const std::string& text);
// The value of an option the command needs; throws UsageError without it.
[[nodiscard]] std::string RequiredValue(const Arguments& args, const std::string& option, const std::string& what);
// A JSON string; bytes outside printable ASCII become \u00XX escapes of their
// byte values.
[[nodiscard]] std::string JsonString(const std::string& text);
// Row n of the list of the open fullflash; a position beyond the list is a
// usage error, whichever command names it.
[[nodiscard]] const PictureRow& ListRow(const Context& context, int position); // throws UsageError
// The text as a terminal may show it: control bytes (a NUL, CR or ESC read
// from a file) become \xNN escapes of their byte values.
[[nodiscard]] std::string TerminalText(const std::string& text);
// Opens FLASH as a fullflash; false when that stopped at a message.
[[nodiscard]] bool OpenFlashArgument(Context& context, const std::string& path);

} // namespace pictavo::cli
