#pragma once
// Every command of pictavo-cli. The table is listed by hand rather than filled
// by each command file at start-up: a static library leaves out objects
// nothing refers to, and their commands would silently vanish.

// std
#include <vector>

#include "cli/clicommand.h"

namespace pictavo::cli {

[[nodiscard]] Command InfoCommand();
[[nodiscard]] Command ListCommand();
[[nodiscard]] Command ShowCommand();
[[nodiscard]] Command ExportCommand();
[[nodiscard]] Command ConvertCommand();
[[nodiscard]] Command PatchCommand();
[[nodiscard]] Command BackupPitCommand();
[[nodiscard]] Command RebuildPitCommand();
[[nodiscard]] Command ScanCommand();
[[nodiscard]] Command ExtractVkpCommand();
[[nodiscard]] Command ExtractGpnCommand();
[[nodiscard]] Command MakeDemoCommand();
[[nodiscard]] Command CheckPatchCommand();
[[nodiscard]] Command ApplyPatchCommand();
[[nodiscard]] Command RebasePatchCommand();
[[nodiscard]] Command DiffFlashCommand();
[[nodiscard]] Command MapCommand();
[[nodiscard]] Command AssociateCommand();

// In the order the usage lists them.
[[nodiscard]] const std::vector<Command>& Commands();

} // namespace pictavo::cli
