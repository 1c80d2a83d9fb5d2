#pragma once
// The picture file endings each command takes, in one table: File > Open,
// Load picture and the batch conversion differ on purpose (Load picture
// also takes ".jpeg"; the batch compares exactly, so a name in capitals opens
// nothing), and a replacement folder is searched in an order of its own.

// std
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pictavo {

enum class PictureFileKind {
    Fullflash,
    Gpf, // a GPF or GPF2 file
    Outside, // a BMP, GIF, JPEG or PNG picture for the picture loader
};

// The commands that tell a file's kind by its ending.
enum class EndingUse { FileOpen, LoadPicture, Batch };

struct PictureEnding {
    const char* ending;
    PictureFileKind kind;
    bool fileOpen; // File > Open and the command line's convert
    bool loadPicture; // Load picture, and a picture dropped on a row
    bool batch; // the batch conversion of the command line
    int folderOrder; // the place in a replacement folder's search; 0: not searched
};

// The last four characters of a file name in lower case: ".bin", "gpf2" ...
// File > Open and Load picture compare these with an ending's last four.
[[nodiscard]] std::string LowerCaseEnding(std::string_view name);

// The kind the command takes the file for; nullopt: it takes no such file.
[[nodiscard]] std::optional<PictureFileKind> PictureKindOf(std::string_view name, EndingUse use);

// The endings a replacement folder is searched for, each picture's name
// with each in turn.
[[nodiscard]] std::span<const char* const> ReplacementFolderEndings();

} // namespace pictavo
