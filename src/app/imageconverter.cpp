#include "app/imageconverter.h"

#include "foundations/fileinfo.h"
#include "foundations/pathtext.h"
#include "foundations/processstart.h"
#include "interchange/qtimagebridge.h"
#include "interchange/sizelimit.h"

namespace pictavo {

namespace {
const std::string kConverterTitle = "nConvert";

std::vector<std::string> ConversionOptions(const std::string& out, bool withAlpha)
{
    if (withAlpha)
        return { "-out", out, "-ctype", "rgba" };
    return { "-out", out, "-ctype", "rgb", "-truecolors" };
}

std::vector<std::string> ConverterArguments(const std::string& nConvert, const std::string& out, bool withAlpha,
    const std::filesystem::path& output, const std::filesystem::path& input)
{
    std::vector<std::string> arguments { nConvert };
    for (std::string& option : ConversionOptions(out, withAlpha))
        arguments.push_back(std::move(option));
    arguments.push_back("-o");
    arguments.push_back(PathText(output));
    arguments.push_back(PathText(input));
    return arguments;
}

enum class Direction { PngToBmp, BmpToPng };

ImageConversion WrittenOrNot(bool written)
{
    return written ? ImageConversion::Written : ImageConversion::OutputNotWritten;
}

// Only the in-process converter can tell an unreadable input from a failed
// write; the outside one just leaves no output.
ImageConversion RunConversion(Program& program, Direction direction, bool withAlpha,
    const std::filesystem::path& output, const std::filesystem::path& input)
{
    const std::string& nConvert = program.settings.nConvert;
    if (direction == Direction::PngToBmp)
        return UsesOutsideConverter(program)
            ? WrittenOrNot(RunAndWait(PngToBmpArguments(nConvert, withAlpha, output, input)))
            : ConvertToBmpFile(input, output, withAlpha, kLoadableSize);
    return WrittenOrNot(RunAndWait(BmpToPngArguments(nConvert, withAlpha, output, input)));
}

// A failed conversion names the person's file, not the temporary ones: the
// PNG that could not be read, or the PNG that could not be made. The outside
// converter leaves no output for a picture it cannot read; only a failed
// write of the in-process one names its temporary file.
void ShowConversionFailure(Program& program, Direction direction, ImageConversion conversion,
    const std::filesystem::path& output, const std::string& personsFile)
{
    if (direction == Direction::BmpToPng)
        program.showWriteFailure(TextPath(personsFile));
    else if (conversion == ImageConversion::InputUnreadable || UsesOutsideConverter(program))
        program.showUnreadablePicture(personsFile);
    else
        program.showWriteFailure(output);
}

// Runs one conversion and checks that it left its output; the exit code of
// the outside converter says nothing reliable, the file does.
std::optional<std::filesystem::path> Convert(Program& program, Direction direction, bool withAlpha,
    const std::string& outputName, const std::filesystem::path& input, const std::string& personsFile)
{
    std::optional<std::filesystem::path> output = program.temporaryFile(outputName);
    if (!output) {
        program.showNoTemporaryFolder(outputName);
        return std::nullopt;
    }
    RemoveFile(*output);
    const ImageConversion conversion = RunConversion(program, direction, withAlpha, *output, input);
    if (conversion != ImageConversion::Written || FileMissing(*output)) {
        ShowConversionFailure(program, direction, conversion, *output, personsFile);
        return std::nullopt;
    }
    return output;
}
} // namespace

bool UsesOutsideConverter(const Program& program)
{
    return !program.settings.nConvert.empty();
}

bool ConverterAvailable(Program& program)
{
    if (!UsesOutsideConverter(program) || !FileMissing(TextPath(program.settings.nConvert)))
        return true;
    program.showMessage(program.text("str_fnExi") + "!", kConverterTitle, MessageTone::Stop);
    return false;
}

std::vector<std::string> PngToBmpArguments(
    const std::string& nConvert, bool withAlpha, const std::filesystem::path& bmp, const std::filesystem::path& png)
{
    return ConverterArguments(nConvert, "bmp", withAlpha, bmp, png);
}

std::vector<std::string> BmpToPngArguments(
    const std::string& nConvert, bool withAlpha, const std::filesystem::path& png, const std::filesystem::path& bmp)
{
    return ConverterArguments(nConvert, "png", withAlpha, png, bmp);
}

bool ConvertsWithAlpha(int colourType)
{
    return colourType == 0 || colourType == 4 || colourType == 6;
}

std::optional<std::filesystem::path> ConvertPngToTempBmp(Program& program, const std::string& png, int colourType)
{
    return Convert(program, Direction::PngToBmp, ConvertsWithAlpha(colourType), kTempBmpName, TextPath(png), png);
}

std::optional<std::filesystem::path> ConvertTempBmpToPng(Program& program, bool withAlpha, const std::string& target)
{
    const std::optional<std::filesystem::path> bmp = program.temporaryFile(kTempBmpName);
    if (!bmp) {
        program.showNoTemporaryFolder(kTempBmpName);
        return std::nullopt;
    }
    return Convert(program, Direction::BmpToPng, withAlpha, kTempPngName, *bmp, target);
}

ConverterFilesCleanup::~ConverterFilesCleanup()
{
    const std::optional<std::filesystem::path> folder = program_.paths.temporary.madeFolder();
    if (!folder)
        return;
    for (const std::string& name : { kTempBmpName, kTempPngName })
        RemoveFile(*folder / name);
}

} // namespace pictavo
