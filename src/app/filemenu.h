#pragma once
// The File and Help menus.

// std
#include <filesystem>
#include <optional>
#include <string>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// Asks for a file and opens it as OpenChosenFile does.
CommandResult FileOpen(Program& program);

// Opens a file by the last four characters of its name, compared in lower
// case: a fullflash, a GPF or GPF2 file, or a BMP, GIF, JPEG or PNG picture.
// Other endings open nothing; a missing file gets the missing-file message.
CommandResult OpenChosenFile(Program& program, const std::string& name);

// Closes the fullflash and forgets its installed patches, once pending
// changes are saved or let go, and shows no picture.
void FileClose(Program& program);

// index 1..3; a file that no longer exists is silently left alone.
CommandResult OpenRecentFile(Program& program, int index);

[[nodiscard]] std::string AboutText(const Catalogue& catalogue);
void ShowAbout(Program& program);

// The user guide beside the language files, in the chosen language
// ("ReadMe.Russian.txt") when there is one; nullopt when none is there.
[[nodiscard]] std::optional<std::filesystem::path> ReadMeFile(const Program& program);
// Shows the user guide as a text to read and search.
CommandResult ShowReadMe(Program& program);

} // namespace pictavo
