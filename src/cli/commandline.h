#pragma once
// The command line of pictavo-cli: picks the command, checks its arguments,
// runs it and answers with the exit code.

// std
#include <string>

#include "cli/clicommand.h"

namespace pictavo::cli {

// nullptr for a name that is no command.
[[nodiscard]] const Command* FindCommand(const std::string& name);

// The words after the command name (argv[2] on) sorted into positional
// arguments, option values and flags. Options may stand before or after the
// positional arguments; "--" ends them. False with the reason in error for an
// option the command does not take or one without its value.
[[nodiscard]] bool ParseArguments(const Command& command, int argc, char** argv, Arguments& args, std::string& error);

// Needs a QCoreApplication. argv[1] names the command.
[[nodiscard]] int RunCommandLine(int argc, char** argv);

} // namespace pictavo::cli
