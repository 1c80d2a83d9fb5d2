#pragma once
// The commands that save pictures: the list pop-up menu's exports of the
// selected entry or of every entry, and the picture pop-up menu's saves of
// whatever the picture buffer holds.

// std
#include <functional>
#include <string>
#include <vector>

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

// mnu_PopupPictures_SaveAsBMP, _SaveAsPNG, _SaveAsGPF: the selected entry,
// named after its position in the list.
CommandResult SaveSelectedAsBMP(Program& program);
CommandResult SaveSelectedAsPNG(Program& program);
CommandResult SaveSelectedAsGPF(Program& program);

// mnu_PopupPictures_SaveAsBMPs, _SaveAsGPFs: every entry into one folder.
CommandResult SaveAllAsBMPs(Program& program);
CommandResult SaveAllAsGPFs(Program& program);

enum class FolderFormat { Bmp, Png, Gpf };

// Every position of the list, in order.
[[nodiscard]] std::vector<int> AllPositions(const Program& program);

struct FolderExportRequest {
    FolderFormat format = FolderFormat::Bmp;
    std::vector<int> positions; // list positions, in the order they are written
    std::string folder;
    std::string extension; // ".bmp", ".png", ".gpf" or ".gpf2"
    OverwriteAnswer mayOverwrite; // asked for each file that stands there already
};

// The folder export's dialogs (the folder, GPF or GPF2), then
// ExportEntriesToFolder.
CommandResult AskExportEntriesToFolder(Program& program, FolderFormat format, const std::vector<int>& positions);
// Shows each entry and writes it. Entries that cannot be shown or do not fit
// a GPF, and GPF files kept at the overwrite question, are gone past; a kept
// BMP or PNG file ends the export as cancelled.
CommandResult ExportEntriesToFolder(Program& program, const FolderExportRequest& request);

// mnu_PopupPic_SaveAsBMP, _SaveAsPNG and _SaveAsGPF_1bit to _24bit; the
// command becomes the batch conversion's last picture command.
CommandResult RunPictureCommand(Program& program, PictureCommand command);

// Saves the buffer as BMP through the save dialog proposing defaultName; also
// the Channels dialog's Save channels.
CommandResult SaveAsBMP(Program& program, const std::string& defaultName, bool withAlpha);
// Saves the buffer as PNG through the converter.
CommandResult SaveAsPNG(Program& program, const std::string& defaultName, bool withAlpha);

struct SavePictureRequest {
    std::string path; // its ending given
    bool withAlpha = true;
    OverwriteAnswer mayOverwrite;
};
CommandResult SaveBufferAsBMP(Program& program, const SavePictureRequest& request);
CommandResult SaveBufferAsPNG(Program& program, const SavePictureRequest& request);

struct SaveGpfRequest {
    std::string path; // ".gpf2" gives a GPF2 file, anything else a GPF file
    int typeCode = 0x88; // as the command offers it, compressed
    std::function<bool()> keepCompressed; // the compression question, unless the settings compress
    OverwriteAnswer mayOverwrite;
};
// The buffer encoded with the type code.
CommandResult SaveEncodedGpf(Program& program, const SaveGpfRequest& request);

// The type code a picture command offers: 0x81, 0x85, 0x88, 0x8A; 0 for the
// BMP and PNG commands.
[[nodiscard]] int OfferedTypeCode(PictureCommand command);
// The GPF command offering typeCode, compressed or not; None for a type code
// no command offers.
[[nodiscard]] PictureCommand GpfCommandOffering(int typeCode);

} // namespace pictavo
