#pragma once
// The PNG converter: Qt's image I/O inside the program, or the outside
// nConvert when the settings name it. Both work through the fixed temporary
// files "PNGtemp.bmp" and "PNGtemp.png" of the private temporary folder.
// PNG files are written through it only with nConvert; without it the
// program encodes them straight from the picture buffer.

// std
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/program.h"

namespace pictavo {

inline const std::string kTempBmpName = "PNGtemp.bmp";
inline const std::string kTempPngName = "PNGtemp.png";

[[nodiscard]] bool UsesOutsideConverter(const Program& program);

// False, after the missing-file message titled "nConvert", when the settings
// name an outside converter that is not there. The in-process converter is
// always there.
[[nodiscard]] bool ConverterAvailable(Program& program);

// The nConvert argument vectors of the two conversions.
[[nodiscard]] std::vector<std::string> PngToBmpArguments(
    const std::string& nConvert, bool withAlpha, const std::filesystem::path& bmp, const std::filesystem::path& png);
[[nodiscard]] std::vector<std::string> BmpToPngArguments(
    const std::string& nConvert, bool withAlpha, const std::filesystem::path& png, const std::filesystem::path& bmp);

// PNG colour types 0, 4 and 6 convert with alpha.
[[nodiscard]] bool ConvertsWithAlpha(int colourType);

// The converted picture "PNGtemp.bmp"; nullopt after a message naming png
// (or the temporary folder) when the converter left no readable output.
[[nodiscard]] std::optional<std::filesystem::path> ConvertPngToTempBmp(
    Program& program, const std::string& png, int colourType);
// "PNGtemp.png" made by nConvert from "PNGtemp.bmp"; nullopt after a message
// naming target, the PNG the person asked for (or the temporary folder).
[[nodiscard]] std::optional<std::filesystem::path> ConvertTempBmpToPng(
    Program& program, bool withAlpha, const std::string& target);

// Deletes both temporary files when it goes out of scope, whatever happened.
class ConverterFilesCleanup {
public:
    explicit ConverterFilesCleanup(const Program& program) : program_(program) { }
    ~ConverterFilesCleanup();
    ConverterFilesCleanup(const ConverterFilesCleanup&) = delete;
    ConverterFilesCleanup& operator=(const ConverterFilesCleanup&) = delete;

private:
    const Program& program_;
};

} // namespace pictavo
