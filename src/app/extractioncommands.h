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

// mnu_Tools_FindGIF, mnu_Tools_FindPNG, mnu_Tools_FindXML.
CommandResult ExtractEmbeddedFiles(Program& program, EmbeddedKind kind);
// mnu_Tools_ExtractFgrP.
CommandResult ExtractFromGraphPatch(Program& program);
// The same for a patch named without a dialog (one dropped on the window):
// only the output folder is asked for.
CommandResult ExtractFromGraphPatchFile(Program& program, const std::string& path);
// mnu_Tools_ExtractFGPN.
CommandResult ExtractFromGPN(Program& program);

} // namespace pictavo
