#pragma once
// Replacement pictures: Load picture and Load pictures turn picture files into
// picture data of a chosen type, kept as GPF2 files in the temporary folder
// and marked by a bold list row, until a patch or a rebuilt table takes them.

// std
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// The replacement file of a picture number: temporary folder + NNNN.gpf2,
// whatever the file-name settings; nullopt without a temporary folder.
[[nodiscard]] std::optional<std::filesystem::path> ReplacementFile(const Program& program, int number);

// Load picture: one file for the selected list entry.
CommandResult LoadPicture(Program& program, int typeCode);
// Load picture with the file already chosen (a file dropped on a row).
CommandResult LoadPictureFile(Program& program, int typeCode, const std::string& path);
// Whether Load picture takes a file of this name's kind.
[[nodiscard]] bool IsReplacementPictureName(const std::string& path);
// Load pictures: a folder of files named after the picture numbers.
CommandResult LoadPictures(Program& program, int typeCode);

// The sub-menu entries of both commands and the type code each chooses.
struct ReplacementMenuEntry {
    const char* name; // "mnu_PopupPictures_Load_16bit"
    int typeCode; // always compressed: 0x81, 0x85, 0x88 or 0x8A
    bool wholeList; // Load pictures
};
[[nodiscard]] std::span<const ReplacementMenuEntry> ReplacementMenuEntries();
// Runs the command of the sub-menu entry named; nullopt for any other name.
[[nodiscard]] std::optional<CommandResult> RunReplacementMenuEntry(Program& program, std::string_view name);

// Discard replacement: the selected bold row's replacement file goes, its mark
// is cleared and its stored picture shows; the last mark gone disables Save
// Patch.
CommandResult DiscardReplacement(Program& program);

// The entries that act on one replacement follow the selected row.
void EnableReplacementEntries(Program& program);

// View > Show original, and the space bar held: a bold row shows its stored
// picture instead of its replacement, for comparing.
void ShowOriginal(Program& program, bool on);

// Both "Save Patch" entries.
void SetSavePatchEnabled(Program& program, bool enabled);

} // namespace pictavo
