#pragma once
// Showing pictures: the list selection, GPF and GPF2 files, and the request
// to draw the buffer.

// std
#include <optional>
#include <string>

#include "app/commandresult.h"
#include "app/program.h"
#include "picture/pixelformat.h"

namespace pictavo {

// How a display ended; the window ignores it, the command line reports it.
enum class ShowOutcome {
    Shown,
    UnsupportedDepth, // "Not Supported GPF!" shown, the previous picture drawn again
    TooLarge, // the picture does not fit the picture buffer
    EmptySize, // the picture has no column or no row
    Unavailable, // nothing selected, no fullflash, unreadable row or file
};

// A display is a command that completed only when the picture was shown.
[[nodiscard]] CommandResult ResultOf(ShowOutcome outcome);

// Has the front end draw the picture buffer with the current view state.
void DrawPicture(Program& program);

// The picture description in the catalogue's words: number :: W x H ::
// depth bit :: compression :: data size.
[[nodiscard]] std::string PictureDescription(const Catalogue& catalogue, const std::string& number, int width,
    int height, const TypeInfo& type, std::int64_t dataSize);
// The same without the data size, for a picture not decoded.
[[nodiscard]] std::string EntryDescription(
    const Catalogue& catalogue, const std::string& number, int width, int height, const TypeInfo& type);

// Whether a row that cannot be shown says so in a message of its own; a
// list-wide command names all such rows in one message at its end instead.
enum class RowMessages { Shown, Held };

// Whether a row's table entry or picture data differ in the fullflash it is
// compared with.
[[nodiscard]] bool DiffersInComparison(const Program& program, int row);
// The row as the compared fullflash's table holds it; nullptr when it has no
// such row, or nothing is compared.
[[nodiscard]] const PictureRow* ComparedRow(const Program& program, int row);

// Shows the selected row's picture: its replacement file when the row is bold,
// the compared fullflash's picture when the row differs there (neither while
// View > Show original is on), else its data decoded from the fullflash.
// Errors end the display silently.
[[nodiscard]] ShowOutcome ShowSelectedPicture(Program& program, RowMessages messages = RowMessages::Shown);

// Selects the row in the list and shows it, as a click on it does.
[[nodiscard]] ShowOutcome SelectRow(Program& program, int row);

// Opens a GPF or GPF2 file into the picture buffer, draws it and sets the
// picture description. A header larger than the picture buffer is refused
// before any pixel is placed.
[[nodiscard]] ShowOutcome LoadGPFfile(Program& program, const std::string& path);

// Writes the picture buffer as a GPF file (GPF2 when the name ends in
// ".gpf2"); the caller has asked the overwrite question. False after the
// message naming the file when it could not be written.
[[nodiscard]] bool WriteGPFfile(Program& program, const std::string& path, int typeCode);

// The selection and the picture on screen as the person left them, back
// when this goes: a command that shows each row in turn ends where it began.
class ShownPictureKept {
public:
    explicit ShownPictureKept(Program& program);
    ~ShownPictureKept();
    ShownPictureKept(const ShownPictureKept&) = delete;
    ShownPictureKept& operator=(const ShownPictureKept&) = delete;

private:
    Program& program_;
    int selectedRow_;
    PictureBuffer picture_;
    std::optional<ShownPicture> shown_;
};

} // namespace pictavo
