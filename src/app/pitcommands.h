#pragma once
// The FullFlash commands that write the picture index table and the picture
// area as raw files: BuckUp PIT and Rebuild PIT. The fullflash itself is only
// read.

// std
#include <filesystem>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

struct BackUpPitRequest {
    std::filesystem::path folder;
    OverwriteAnswer mayOverwrite;
};

// BuckUp PIT's folder dialog, then BuckUpPIT.
CommandResult AskBuckUpPIT(Program& program);
// Writes the table file, then the picture area file; the last row is
// selected and shown on the way.
CommandResult BuckUpPIT(Program& program, const BackUpPitRequest& request);

struct RebuildPitRequest {
    std::string sourceFolder; // the GPF and GPF2 files named after their rows
    std::filesystem::path destination;
    OverwriteAnswer mayOverwrite;
};

// Rebuild PIT's two folder dialogs, then RebuildPIT.
CommandResult AskRebuildPIT(Program& program);
// The table and the picture area packed anew from the source folder's files
// and the replacements, written as the two files BuckUp PIT writes.
CommandResult RebuildPIT(Program& program, const RebuildPitRequest& request);

} // namespace pictavo
