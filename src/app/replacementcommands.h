#pragma once
// Replacement pictures: Load picture and Load pictures turn picture files into
// picture data of a chosen type, kept as GPF2 files in the temporary folder
// and marked by a bold list row, until a patch or a rebuilt table takes them.

// std
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// The answer to the compression question, asked for each picture unless
// the settings compress without asking: true keeps the type compressed.
using CompressionAnswer = std::function<bool()>;

// The compression question through the Prompter, as the window asks it.
[[nodiscard]] CompressionAnswer CompressionQuestion(Program& program);

struct LoadPictureRequest {
    int row = -1; // the list entry the picture replaces
    std::string path;
    int typeCode = 0x88; // always compressed: 0x81, 0x85, 0x88 or 0x8A
    CompressionAnswer keepCompressed;
};

// Whether a picture may replace the row now: a fullflash is open and the row
// is in the list.
[[nodiscard]] bool CanReplace(const Program& program, int row);

// Load picture's file dialog for the selected row, then LoadPicture.
CommandResult AskLoadPicture(Program& program, int typeCode);
// One file for one list entry (also a file dropped on a row); the display
// shows the replacement as the list will show it from now on.
CommandResult LoadPicture(Program& program, const LoadPictureRequest& request);
// Whether Load picture takes a file of this name's kind.
[[nodiscard]] bool IsReplacementPictureName(const std::string& path);

struct LoadPicturesRequest {
    std::string folder; // files named after the picture numbers
    int typeCode = 0x88;
    CompressionAnswer keepCompressed;
};

// Load pictures' folder dialog, then LoadPictures.
CommandResult AskLoadPictures(Program& program, int typeCode);
CommandResult LoadPictures(Program& program, const LoadPicturesRequest& request);

// The sub-menu entries of both commands and the type code each chooses.
struct ReplacementMenuEntry {
    ControlId entry;
    std::uint8_t typeCode; // always compressed: 0x81, 0x85, 0x88 or 0x8A
    bool wholeList; // Load pictures
};
[[nodiscard]] std::span<const ReplacementMenuEntry> ReplacementMenuEntries();
// Runs the command of the sub-menu entry; nullopt for any other entry.
[[nodiscard]] std::optional<CommandResult> RunReplacementMenuEntry(Program& program, ControlId entry);

// Discard replacement: the selected bold row's replacement file goes, its mark
// is cleared and its stored picture shows.
CommandResult DiscardReplacement(Program& program);

// View > Show original, and the space bar held: a bold row shows its stored
// picture instead of its replacement, for comparing.
void ShowOriginal(Program& program, bool on);

} // namespace pictavo
