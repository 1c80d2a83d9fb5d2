#pragma once
// Opening and closing a fullflash, and showing a patched copy of it.

// std
#include <string>
#include <vector>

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
// Also forgets the installed patches and the fullflash under them.
void CloseFullflash(Program& program);

// Shows the fullflash as the installed patches leave it (state) in the opened
// fullflash's place, its table read again as opening reads it; the marks of
// replaced pictures stay, and the first changed row is shown when none is
// selected. Nothing is written. Installed patches shown already give way to
// these, over the same fullflash.
void ShowInstalledPatches(Program& program, ByteSource state, InstalledPatches patches);
// Shows the opened fullflash again as it is, marks and selection kept;
// nothing without installed patches.
void RemoveInstalledPatches(Program& program);
[[nodiscard]] bool ChangedByInstalledPatches(const Program& program, int row);
// No picture on screen, no description.
void ClearShownPicture(Program& program);
// Replacement pictures or PNG changes that no patch holds yet.
[[nodiscard]] bool HasPendingChanges(const Program& program);
// "demo.bin[*] — Pictavo v1.3", the file's name first as desktop programs
// have it; with installed patches, "demo.bin[*] + 2 patches — Pictavo v1.3";
// the caption alone while no fullflash is open. Qt shows "[*]" as "*" while
// the window is marked modified.
[[nodiscard]] std::string WindowTitle(const Program& program);

} // namespace pictavo
