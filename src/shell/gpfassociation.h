#pragma once
// The association of the program's single-picture files, ".gpf" and ".gpf2",
// with the program.

// std
#include <array>
#include <filesystem>
#include <string>

#include "shell/associationstore.h"

namespace pictavo {

// In the order they are registered.
inline constexpr std::array<const char*, 2> kGpfExtensions = { ".gpf", ".gpf2" };
inline constexpr const char* kGpfFileType = "gpffile";
inline constexpr const char* kGpfDescription = "Graphic Patch File";

// The command that opens a file with the program: on Windows the program's
// path in double quotes, a space and "%1" in double quotes; on the desktops
// of other platforms the program's path quoted for a desktop entry's Exec
// line, a space and the field code %f, which is never quoted.
[[nodiscard]] std::string ExpectedOpenCommand(const std::filesystem::path& programPath);

// The icon the association shows: the program file's first icon on Windows,
// the "pictavo" theme icon that the installation provides elsewhere.
[[nodiscard]] std::string ProgramIconReference(const std::filesystem::path& programPath);

// Writes the keys that make files of the extension open with the program.
void RegisterExtension(AssociationStore& store, const std::string& extension, const std::string& description,
    const std::filesystem::path& programPath);

// Registers ".gpf", then ".gpf2", and lets the desktop know.
void RegisterGpfFileTypes(AssociationStore& store, const std::filesystem::path& programPath);

} // namespace pictavo
