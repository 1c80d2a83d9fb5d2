#pragma once
// At every start: whether ".gpf" and ".gpf2" files open with this program,
// and if they do not, the offer to make them.

// std
#include <filesystem>

#include "app/program.h"
#include "shell/associationstore.h"

namespace pictavo {

// The window program, the one the association names: "pictavo" in the
// program folder (beside pictavo-cli too).
[[nodiscard]] std::filesystem::path WindowProgramPath(const std::filesystem::path& programFolder);

// True when ".gpf2" and ".gpf" both open with exactly the expected command of
// programPath. A file-type name that cannot be read shows the store's error
// code and counts as not associated.
[[nodiscard]] bool GpfFileTypesAssociated(
    Program& program, AssociationStore& store, const std::filesystem::path& programPath);

// The startup step: with this platform's store and the window program.
void OfferFileAssociation(Program& program);
// Unless both extensions open with programPath, or the person asked not to
// be asked again, asks str_RegExt + "?" with a "Don't ask again" box; OK
// registers ".gpf", then ".gpf2"; the box, ticked, is kept in the
// configuration file.
void OfferFileAssociation(Program& program, AssociationStore& store, const std::filesystem::path& programPath);

} // namespace pictavo
