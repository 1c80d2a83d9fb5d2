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
// Also forgets a preview and the fullflash under it.
void CloseFullflash(Program& program);

// Shows the copy in the open fullflash's place, its table read again as
// opening reads it and the first changed row shown; the entries that would
// write a patch or table file against the copy are disabled. Nothing is
// written. A preview shown already gives way to this one, over the same
// fullflash.
void ShowPreview(Program& program, ByteSource copy, std::string patchName, std::vector<int> changedRows);
// Shows the fullflash the preview stood in for as it was: its list, marks,
// selection and entries; nothing without a preview.
void EndPreview(Program& program);
[[nodiscard]] bool ChangedInPreview(const Program& program, int row);
// No picture on screen, no description.
void ClearShownPicture(Program& program);
// Replacement pictures or PNG changes that no patch holds yet.
[[nodiscard]] bool HasPendingChanges(const Program& program);
// "demo.bin[*] — Pictavo v1.3", the file's name first as desktop programs
// have it; while a preview is shown, "demo.bin[*] + tall.vkp (preview) —
// Pictavo v1.3"; the caption alone while no fullflash is open. Qt shows
// "[*]" as "*" while the window is marked modified.
[[nodiscard]] std::string WindowTitle(const Program& program);

} // namespace pictavo
