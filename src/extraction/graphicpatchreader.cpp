#include "extraction/graphicpatchreader.h"

// std
#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundations/hextext.h"
#include "foundations/outputfolder.h"
#include "picture/gpffile.h"
#include "settings/numberedfilename.h"

namespace pictavo {

namespace {
constexpr std::string_view kPictureTitle = "; ##### Picture ";
constexpr std::string_view kPngTitle = "; ##### PNG Picture ";
constexpr std::string_view kTitleEnd = " #####";
// Shorter lines end a block; a data line is offset, ": ", old bytes, one
// space and as many new bytes, so at least 15 characters.
constexpr std::size_t kShortestDataLine = 14;
// A New-SGold table line holds 12-byte entries and is longer than this.
constexpr std::size_t kLongestSGoldTableLine = 43;
constexpr int kLargestUncompressedType = 10;

// The lines of the patch with one line of look-back, so that the line that
// ended a block is read again as an ordinary line.
class PatchLines {
public:
    explicit PatchLines(std::string_view text) : text_(text) { }

    std::optional<std::string_view> next()
    {
        if (pending_) {
            std::optional<std::string_view> line = pending_;
            pending_.reset();
            return line;
        }
        if (position_ >= text_.size())
            return std::nullopt;
        const std::size_t end = std::min(text_.find_first_of("\r\n", position_), text_.size());
        const std::string_view line = text_.substr(position_, end - position_);
        position_ = end;
        if (position_ < text_.size() && text_[position_] == '\r')
            ++position_;
        if (position_ < text_.size() && text_[position_] == '\n')
            ++position_;
        return line;
    }

    void readAgain(std::string_view line) { pending_ = line; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::optional<std::string_view> pending_;
};

// Whole hex digit pairs only: HexToBytes would read anything else as some
// other bytes without a word.
std::optional<Bytes> HexPairs(std::string_view hex)
{
    if (hex.size() % 2 != 0 || !std::all_of(hex.begin(), hex.end(), IsHexDigit))
        return std::nullopt;
    return HexToBytes(hex, false);
}

// The text between a title's fixed beginning and its closing " #####".
std::string_view TitleText(std::string_view title, std::string_view beginning)
{
    if (title.size() < beginning.size() + kTitleEnd.size() || !title.ends_with(kTitleEnd))
        return {};
    return title.substr(beginning.size(), title.size() - beginning.size() - kTitleEnd.size());
}

std::optional<std::int16_t> PictureNumber(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        if (value > 32768)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// The new bytes at the end of a data line: (length - 11) / 2 characters,
// halves rounded to even; nullopt when the line is no data line.
std::optional<Bytes> NewBytes(std::string_view line)
{
    if (line.size() < kShortestDataLine)
        return std::nullopt;
    const std::size_t twice = line.size() - 11;
    std::size_t count = twice / 2;
    if (twice % 2 == 1 && count % 2 == 1)
        ++count;
    return HexPairs(line.substr(line.size() - count));
}

// The new bytes of the data lines up to the block's end; the line that ends
// it is left to be read again.
Bytes ReadBlockData(PatchLines& lines)
{
    Bytes data;
    while (const std::optional<std::string_view> line = lines.next()) {
        const std::optional<Bytes> bytes = NewBytes(*line);
        // Sixteen erased bytes are the line that closes a block.
        if (!bytes || *bytes == Bytes(16, '\xFF')) {
            lines.readAgain(*line);
            break;
        }
        data += *bytes;
    }
    return data;
}

// Width, height and type code from the new entry bytes of the table line.
std::optional<GpfHeader> TableLineHeader(std::string_view line)
{
    const bool newSGold = line.size() > kLongestSGoldTableLine;
    const std::size_t digits = newSGold ? 24 : 16;
    if (line.size() < digits)
        return std::nullopt;
    const std::optional<Bytes> entry = HexPairs(line.substr(line.size() - digits));
    if (!entry)
        return std::nullopt;
    GpfHeader header;
    header.gpf2 = newSGold;
    if (newSGold) {
        header.width = static_cast<std::int16_t>(LittleEndian(entry->substr(0, 2)));
        header.height = static_cast<std::int16_t>(LittleEndian(entry->substr(2, 2)));
        header.typeCode = static_cast<unsigned char>((*entry)[4]);
    } else {
        header.width = static_cast<unsigned char>((*entry)[0]);
        header.height = static_cast<unsigned char>((*entry)[1]);
        header.typeCode = static_cast<unsigned char>((*entry)[2]);
    }
    return header;
}

RecoveredFile Refused(std::string_view title, std::string reason)
{
    return { std::string(title), {}, {}, std::move(reason) };
}

// A refused block takes nothing but its title: the lines after it are read
// as ordinary lines.
RecoveredFile ReadPictureBlock(std::string_view title, PatchLines& lines, NumberedNameStyle names)
{
    const std::optional<std::int16_t> number = PictureNumber(TitleText(title, kPictureTitle));
    if (!number)
        return Refused(title, "Not a picture number");
    const std::optional<std::string_view> tableLine = lines.next();
    const std::optional<GpfHeader> table = tableLine ? TableLineHeader(*tableLine) : std::nullopt;
    if (!table) {
        if (tableLine)
            lines.readAgain(*tableLine);
        return Refused(title, "No picture index table line");
    }
    lines.next(); // the empty line between the table line and the data
    GpfHeader header = *table;
    header.number = *number;
    Bytes file = GpfHeaderBytes(header) + ReadBlockData(lines);
    file += PaddingTo16(static_cast<std::int64_t>(file.size()));
    // The extension follows the type, the header form the table layout.
    const char* extension = header.typeCode <= kLargestUncompressedType ? ".gpf" : ".gpf2";
    return { std::string(title), NumberedFileName(*number, names) + extension, std::move(file), std::nullopt };
}

RecoveredFile ReadPngBlock(std::string_view title, PatchLines& lines)
{
    const std::string_view name = TitleText(title, kPngTitle);
    if (!IsPlainFileName(name))
        return Refused(title, "Not a plain file name");
    return { std::string(title), std::string(name) + ".png", ReadBlockData(lines), std::nullopt };
}
} // namespace

void ReadGraphicPatch(std::string_view patch, NumberedNameStyle names, const std::function<void(RecoveredFile)>& found)
{
    PatchLines lines(patch);
    while (const std::optional<std::string_view> line = lines.next()) {
        if (line->starts_with(kPictureTitle))
            found(ReadPictureBlock(*line, lines, names));
        else if (line->starts_with(kPngTitle))
            found(ReadPngBlock(*line, lines));
    }
}

} // namespace pictavo
