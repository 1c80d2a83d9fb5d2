#include "app/pictureview.h"

// std
#include <charconv>
#include <cstdint>
#include <optional>

#include "app/replacementcommands.h"
#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"

namespace pictavo {

namespace {

const std::string kUnsupportedDepth = "Not Supported GPF!";
const std::string kUnknownFileSequel = "error was occupated";

std::optional<int> DecimalNumber(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string WholeNumberText(double value)
{
    return std::to_string(static_cast<std::int64_t>(value));
}

// The texts of the description are the caller's: a list row's as they stand
// (leading zeros kept), a file header's in plain decimal.
struct DescribedPicture {
    std::int16_t number;
    int width;
    int height;
    std::string numberText;
    std::string widthText;
    std::string heightText;
};

ShowOutcome DecodeAndDescribe(Program& program, const DescribedPicture& picture, const TypeInfo& type, ByteCursor& data)
{
    const DecodeStatus status = DecodePicture(
        program.picture, picture.number, picture.width, picture.height, type.compressed, type.depth, data);
    if (status == DecodeStatus::TooLarge)
        return ShowOutcome::TooLarge;
    if (status == DecodeStatus::EmptySize)
        return ShowOutcome::EmptySize;
    if (status == DecodeStatus::UnsupportedDepth)
        program.showMessage(kUnsupportedDepth, std::to_string(type.depth) + "bit");
    DrawPicture(program);
    program.setPictureDescription(
        PictureDescription(picture.numberText, picture.widthText, picture.heightText, type, program.picture.dataSize));
    return status == DecodeStatus::Decoded ? ShowOutcome::Shown : ShowOutcome::UnsupportedDepth;
}

ShowOutcome ShowReplacement(Program& program)
{
    const auto path = ReplacementFile(program, program.selectedRow);
    if (!path || FileMissing(*path))
        return ShowOutcome::Unavailable;
    return LoadGPFfile(program, PathText(*path));
}

ShowOutcome ShowFullflashRow(Program& program, const PictureRow& row)
{
    const TypeInfo type = TypeInfoFromText(row.type.substr(0, 2));
    const auto number = DecimalNumber(row.number);
    const auto width = DecimalNumber(row.width);
    const auto height = DecimalNumber(row.height);
    if (!program.flash.isOpen() || !number || !width || !height)
        return ShowOutcome::Unavailable;
    ByteCursor data(*program.flash.file, HexOffset(row.picOffset));
    const DescribedPicture picture { static_cast<std::int16_t>(*number), *width, *height, row.number, row.width,
        row.height };
    return DecodeAndDescribe(program, picture, type, data);
}

} // namespace

CommandResult ResultOf(ShowOutcome outcome)
{
    return outcome == ShowOutcome::Shown ? CommandResult::completed() : CommandResult::stopped();
}

void DrawPicture(Program& program)
{
    program.notify(Change::Picture);
}

std::string PictureDescription(const std::string& number, const std::string& width, const std::string& height,
    const TypeInfo& type, double dataSize)
{
    return number + " :: " + width + " x " + height + " :: " + std::to_string(type.depth)
        + "bit :: " + (type.compressed ? "compressed" : "uncompressed") + " :: " + WholeNumberText(dataSize) + " bytes";
}

ShowOutcome ShowSelectedPicture(Program& program)
{
    if (program.selectedRow < 0 || program.selectedRow >= static_cast<int>(program.rows.size()))
        return ShowOutcome::Unavailable;
    const PictureRow& row = program.rows[static_cast<std::size_t>(program.selectedRow)];
    if (row.bold)
        return ShowReplacement(program);
    return ShowFullflashRow(program, row);
}

ShowOutcome LoadGPFfile(Program& program, const std::string& path)
{
    const auto file = ByteSource::openFile(TextPath(path));
    if (!file) {
        program.showMissingFile(path);
        return ShowOutcome::Unavailable;
    }
    ByteCursor data(*file);
    const auto header = ReadGpfHeader(data);
    if (!header) {
        program.showMessage(program.text("str_UNKfile"));
        program.showMessage(kUnknownFileSequel);
        return ShowOutcome::Unavailable;
    }
    if (!GpfHeaderFitsBuffer(*header)) {
        program.showMessage(program.text("str_LarPic") + "!");
        return ShowOutcome::TooLarge;
    }
    if (header->width <= 0 || header->height <= 0) {
        program.showMessage(program.text("str_NoPix") + "!" + '\r' + path);
        return ShowOutcome::EmptySize;
    }
    const TypeInfo type = TypeInfoFromCode(header->typeCode);
    const DescribedPicture picture { header->number, header->width, header->height, std::to_string(header->number),
        std::to_string(header->width), std::to_string(header->height) };
    const ShowOutcome outcome = DecodeAndDescribe(program, picture, type, data);
    if (outcome == ShowOutcome::TooLarge)
        program.showMessage(program.text("str_LarPic") + "!");
    return outcome;
}

bool WriteGPFfile(Program& program, const std::string& path, int typeCode)
{
    return program.writeFile(TextPath(path), GpfFileBytes(program.picture, typeCode, IsGpf2Name(path)));
}

} // namespace pictavo
