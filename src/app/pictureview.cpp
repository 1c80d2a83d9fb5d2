/*
 * Brings a picture into the program's one picture buffer and has the front end draw it.
 * ShowSelectedPicture chooses the source for the selected row: its replacement file, the compared
 * fullflash or the open one. Rows and GPF files then meet in DecodeAndDescribe, which decodes into
 * the buffer, asks for the drawing and records the description. Buffer, selection and description
 * belong to Program and are overwritten by each display, so ShownPictureKept copies them and puts
 * them back.
 */
#include "app/pictureview.h"

// std
#include <algorithm>
#include <cstdint>

#include "foundations/fileinfo.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"
#include "picture/gpfcodec.h"
#include "picture/gpffile.h"

namespace pictavo {

namespace {

// The number's text is the caller's: a list row's "n#" (leading zeros kept),
// a file header's in plain decimal.
struct DescribedPicture {
    std::int16_t number;
    int width;
    int height;
    std::string numberText;
    std::optional<int> row; // nullopt: a file's picture
};

// A picture too large or empty returns before the drawing, so the description on screen stays and
// a message is left to the caller. An unsupported depth goes on: the message appears unless
// messages are held, and the description changes to the picture asked for.
ShowOutcome DecodeAndDescribe(Program& program, const DescribedPicture& picture, const TypeInfo& type, ByteCursor& data,
    RowMessages messages = RowMessages::Shown)
{
    const DecodeStatus status = DecodePicture(
        program.picture, picture.number, picture.width, picture.height, type.compressed, type.depth, data);
    if (status == DecodeStatus::TooLarge)
        return ShowOutcome::TooLarge;
    if (status == DecodeStatus::EmptySize)
        return ShowOutcome::EmptySize;
    if (status == DecodeStatus::UnsupportedDepth && messages == RowMessages::Shown)
        program.showMessage(program.text("str_NoSupGpf") + "!", std::to_string(type.depth) + "bit");
    DrawPicture(program);
    program.show({ picture.row, picture.numberText, picture.width, picture.height, type, program.picture.dataSize, 0 });
    return status == DecodeStatus::Decoded ? ShowOutcome::Shown : ShowOutcome::UnsupportedDepth;
}

ShowOutcome ShowReplacement(Program& program)
{
    const auto path = program.replacements.pictureFile(program.selectedRow);
    // Caught here because LoadGPFfile would show a message for a missing file, while a row's
    // display ends without one.
    if (!path || FileMissing(*path))
        return ShowOutcome::Unavailable;
    return LoadGPFfile(program, PathText(*path));
}

ShowOutcome ShowRowOf(Program& program, const ByteSource& flash, const PictureRow& row, RowMessages messages)
{
    ByteCursor data(flash, row.dataOffset);
    const DescribedPicture picture { static_cast<std::int16_t>(row.position), row.width, row.height,
        RowNumberText(row.position), row.position };
    return DecodeAndDescribe(program, picture, TypeInfoFromCode(row.typeCode), data, messages);
}

} // namespace

// The binary search needs differingRows in ascending order; in another order it would miss rows
// that differ.
bool DiffersInComparison(const Program& program, int row)
{
    return program.comparison
        && std::binary_search(program.comparison->differingRows.begin(), program.comparison->differingRows.end(), row);
}

const PictureRow* ComparedRow(const Program& program, int row)
{
    if (!program.comparison || row < 0 || row >= std::ssize(program.comparison->rows))
        return nullptr;
    return &program.comparison->rows[static_cast<std::size_t>(row)];
}

CommandResult ResultOf(ShowOutcome outcome)
{
    return outcome == ShowOutcome::Shown ? CommandResult::completed() : CommandResult::stopped();
}

void DrawPicture(Program& program)
{
    program.notify(Change::Picture);
}

std::string EntryDescription(
    const Catalogue& catalogue, const std::string& number, int width, int height, const TypeInfo& type)
{
    return number + " :: " + std::to_string(width) + " x " + std::to_string(height)
        + " :: " + std::to_string(type.depth) + catalogue.text("str_Bit")
        + " :: " + catalogue.text(type.compressed ? "str_Compr" : "str_Uncompr");
}

std::string PictureDescription(const Catalogue& catalogue, const std::string& number, int width, int height,
    const TypeInfo& type, std::int64_t dataSize)
{
    return EntryDescription(catalogue, number, width, height, type) + " :: " + std::to_string(dataSize) + " "
        + catalogue.text("str_Bytes");
}

// Copies the whole picture buffer, not just a reference to it, and refers to program until the
// destructor has run, so program has to outlive it.
ShownPictureKept::ShownPictureKept(Program& program)
    : program_(program), selectedRow_(program.selectedRow), picture_(program.picture), shown_(program.shown)
{
}

// Selection, buffer and description are all back before the first notification, so whoever answers
// one finds the three in agreement.
ShownPictureKept::~ShownPictureKept()
{
    program_.selectedRow = selectedRow_;
    program_.picture = picture_;
    program_.shown = shown_;
    program_.notify(Change::Controls);
    program_.notify(Change::Selection);
    DrawPicture(program_);
}

ShowOutcome ShowSelectedPicture(Program& program, RowMessages messages)
{
    const PictureRow* row = program.selected();
    if (row == nullptr)
        return ShowOutcome::Unavailable;
    // A replacement wins over the comparison, and the comparison over the open fullflash. A marked
    // row whose replacement file is gone ends as Unavailable; it does not fall back on the
    // fullflash. With Show original checked, both tests are passed over.
    const bool original = program.controls.checked(ControlId::ViewShowOriginal);
    if (program.replacements.marked(row->position) && !original)
        return ShowReplacement(program);
    // A row that differs because the other table has no such entry gives nullptr here and is shown
    // from the open fullflash.
    if (!original && DiffersInComparison(program, row->position))
        if (const PictureRow* compared = ComparedRow(program, row->position))
            return ShowRowOf(program, program.comparison->other, *compared, messages);
    if (!program.flash.isOpen())
        return ShowOutcome::Unavailable;
    return ShowRowOf(program, *program.flash.file, *row, messages);
}

// The selection is stored and announced first, and stays on the row when its picture cannot be
// shown.
ShowOutcome SelectRow(Program& program, int row)
{
    program.selectedRow = row;
    program.notify(Change::Selection);
    return ShowSelectedPicture(program);
}

ShowOutcome LoadGPFfile(Program& program, const std::string& path)
{
    const auto file = ByteSource::openFile(TextPath(path));
    if (!file) {
        program.showMissingFile(path);
        return ShowOutcome::Unavailable;
    }
    // One cursor serves header and pixels: DecodeAndDescribe reads on from where it stands after
    // the header, so nothing else may move it in between.
    ByteCursor data(*file);
    const auto header = ReadGpfHeader(data);
    if (!header) {
        program.showMessage(program.text("str_UNKfile"));
        program.showMessage(program.text("str_Occup"));
        return ShowOutcome::Unavailable;
    }
    // This and the two size checks below come before the decode, so a refused file leaves buffer
    // and screen as they were. Each has a message of its own, as the person chose the file by
    // name.
    if (GpfFileCutShort(*file)) {
        program.showCutShortFile(path);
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
        std::nullopt };
    const ShowOutcome outcome = DecodeAndDescribe(program, picture, type, data);
    // DecodeAndDescribe says nothing about a picture that is too large, so the message for a file
    // is added here.
    if (outcome == ShowOutcome::TooLarge)
        program.showMessage(program.text("str_LarPic") + "!");
    return outcome;
}

bool WriteGPFfile(Program& program, const std::string& path, int typeCode)
{
    return program.writeFile(TextPath(path), GpfFileBytes(program.picture, typeCode, IsGpf2Name(path)));
}

} // namespace pictavo
