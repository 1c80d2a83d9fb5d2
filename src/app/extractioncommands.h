#pragma once
// The Tools menu: files carved out of any file, pictures recovered from
// graphic patches and GPN files. An existing file kept at the overwrite
// question is gone past.

// std
#include <string>

#include "app/commandresult.h"
#include "app/program.h"
#include "extraction/embeddedkind.h"

namespace pictavo {

// The file to read and the folder the files go to; the overwrite question is
// asked for each file that stands there already.
struct ExtractionRequest {
    std::string input;
    std::string folder;
    OverwriteAnswer mayOverwrite;
};

// Extract GIFs/PNGs/XMLs: the dialogs, then ExtractEmbeddedFiles.
CommandResult AskExtractEmbeddedFiles(Program& program, EmbeddedKind kind);
CommandResult ExtractEmbeddedFiles(Program& program, EmbeddedKind kind, const ExtractionRequest& request);
// Extract from Graph.Patch.
CommandResult AskExtractFromGraphPatch(Program& program);
// The same for a patch named without a dialog (one dropped on the window):
// only the output folder is asked for.
CommandResult AskExtractFromGraphPatchFile(Program& program, const std::string& path);
CommandResult ExtractFromGraphPatch(Program& program, const ExtractionRequest& request);
// Extract from GPN.
CommandResult AskExtractFromGPN(Program& program);
CommandResult ExtractFromGPN(Program& program, const ExtractionRequest& request);

} // namespace pictavo
