#pragma once
// The Tools menu: files carved out of any file, pictures recovered from
// graphic patches and GPN files. Each returns the files it wrote.

// std
#include <filesystem>
#include <vector>

#include "app/program.h"
#include "extraction/embeddedkind.h"

namespace pictavo {

// mnu_Tools_FindGIF, mnu_Tools_FindPNG, mnu_Tools_FindXML.
std::vector<std::filesystem::path> ExtractEmbeddedFiles(Program& program, EmbeddedKind kind);
// mnu_Tools_ExtractFgrP.
std::vector<std::filesystem::path> ExtractFromGraphPatch(Program& program);
// mnu_Tools_ExtractFGPN.
std::vector<std::filesystem::path> ExtractFromGPN(Program& program);

} // namespace pictavo
