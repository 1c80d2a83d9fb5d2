#pragma once
// Opening and closing a fullflash.

// std
#include <string>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// The fullflash information text, lines separated by CR.
[[nodiscard]] std::string InformationText(const FullflashIdentity& identity, const Catalogue& catalogue);

// The open fullflash's information text again, in the language now loaded;
// nothing when no fullflash is open.
void RelabelInformationText(Program& program);

// Stopped at the missing-file or "Not a fullflash!" message.
CommandResult OpenFullflash(Program& program, const std::string& path);
void CloseFullflash(Program& program);

} // namespace pictavo
