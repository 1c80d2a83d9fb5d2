#pragma once
// The command line of pictavo-cli: picks the command, checks its arguments,
// runs it and answers with the exit code.

namespace pictavo::cli {

// Needs a QCoreApplication. argv[1] names the command.
[[nodiscard]] int RunCommandLine(int argc, char** argv);

} // namespace pictavo::cli
