#pragma once
// What runs from the program's start until the main window is first shown.

// std
#include <string>
#include <vector>

#include "app/program.h"
#include "shell/associationstore.h"

namespace pictavo {

// The temporary folders of processes that no longer run: a window or a
// command that was killed leaves its work files behind.
void RemoveStaleTemporaryFiles(const Program& program);

// The parts of files that writers of ended processes left in the folders of
// the recent files: the fullflashes and what is written beside them (a
// patched fullflash, a patch). The program remembers no other folder.
void RemoveStalePartFiles(const Program& program);

// Startup in its fixed order: stale temporary files, zoom 1, the
// configuration (and with it the language), the stale parts beside the
// recent files, the file-type offer, then the files named by the arguments
// (without the program's own path).
void StartProgram(Program& program, const std::vector<std::string>& arguments);
// The same with the association store and the program it should name.
void StartProgram(Program& program, const std::vector<std::string>& arguments, AssociationStore& store,
    const std::filesystem::path& programPath);

} // namespace pictavo
