#include "patching/patchreader.h"

// std
#include <algorithm>
#include <array>

#include "foundations/hextext.h"

namespace pictavo {

namespace {

// Offsets and bases are 32-bit flash addresses or file offsets.
constexpr std::uint64_t kLargestNumber = 0xFFFFFFFF;

// What the text is read in; a longer line grows the buffer to hold it.
constexpr std::size_t kTextBlock = std::size_t { 1 } << 20;

// Only old_equal_ff changes how later lines are read; the others are accepted and handed to the
// caller.
constexpr std::array<std::string_view, 5> kPragmaNames
    = { kOldEqualFF, "undo", "warn_if_new_exist_on_apply", "warn_if_old_exist_on_undo", "warn_no_old_on_apply" };

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A patch of a whole picture area has millions of hex fields.
constexpr std::array<std::int8_t, 256> kNibbles = [] {
    std::array<std::int8_t, 256> nibbles {};
    nibbles.fill(-1);
    for (std::size_t c = 0; c < 10; ++c)
        nibbles['0' + c] = static_cast<std::int8_t>(c);
    for (std::size_t c = 0; c < 6; ++c) {
        nibbles['A' + c] = static_cast<std::int8_t>(10 + c);
        nibbles['a' + c] = static_cast<std::int8_t>(10 + c);
    }
    return nibbles;
}();

int Nibble(char c)
{
    // char may be signed: without the cast a byte from 0x80 up could index before the table.
    return kNibbles[static_cast<unsigned char>(c)];
}

bool IsHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return Nibble(c) >= 0; });
}

std::string MoreBytes(std::size_t count)
{
    return "\u2026 (" + std::to_string(count) + (count == 1 ? " more byte)" : " more bytes)");
}

// ";" and "//" start a comment wherever they stand: neither can be part of a
// field. Comments may hold any bytes (Windows-1251 text is common).
std::string_view WithoutComment(std::string_view line)
{
    // A missing mark gives npos, the largest value, so min picks the earlier mark, and substr
    // keeps the whole line when there is neither.
    return line.substr(0, std::min(line.find(';'), line.find("//")));
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The blank-separated fields of a text: up to three of them, and whether
// there are more.
struct Fields {
    std::array<std::string_view, 3> field;
    std::size_t count = 0;
    bool more = false;

    explicit Fields(std::string_view text)
    {
        // Trimming on each pass drops the blanks before the next field and ends the loop when
        // nothing else is left. A fourth field only sets more. The views point into the caller's
        // text.
        while (!(text = Trimmed(text)).empty()) {
            if (count == field.size()) {
                more = true;
                return;
            }
            const auto end = std::find_if(text.begin(), text.end(), IsBlank);
            const auto length = static_cast<std::size_t>(end - text.begin());
            field[count++] = text.substr(0, length);
            text.remove_prefix(length);
        }
    }
};

// Hex digits with an optional "0x", at most kLargestNumber.
std::optional<std::uint64_t> Number(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || !IsHex(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        value = value * 16 + static_cast<std::uint64_t>(Nibble(c));
        // Checked after each digit: value is at most FFFFFFFF before it is multiplied, so 64 bits
        // hold the result however long the text is. 100000000 is refused at its ninth digit.
        if (value > kLargestNumber)
            return std::nullopt;
    }
    return value;
}

std::string NumberProblem(std::string_view text)
{
    return QuotedField(text) + " is not a hex number up to FFFFFFFF";
}

// Empty when the field is a whole number of bytes in hex.
std::string DataProblem(std::string_view field)
{
    if (!IsHex(field))
        return QuotedField(field) + " is not hex";
    if (field.size() % 2 != 0)
        return QuotedField(field) + " has an odd number of hex digits";
    return {};
}

// The field must have passed DataProblem: an odd last digit would be dropped and a non-hex one
// would count as -1. "1AFF" gives 1 * 16 + 10 = 1A and 15 * 16 + 15 = FF.
void DecodeInto(std::string_view field, Bytes& bytes)
{
    bytes.resize(field.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(Nibble(field[2 * i]) * 16 + Nibble(field[2 * i + 1]));
}

// Outside comments a patch is printable ASCII: a stray CR, a control
// character or a non-ASCII byte there is no part of any field.
std::optional<char> StrayCharacter(std::string_view text)
{
    const auto stray = std::find_if(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return !IsBlank(c) && (u < 0x21 || u > 0x7E);
    });
    return stray == text.end() ? std::nullopt : std::optional<char>(*stray);
}

} // namespace

std::string QuotedField(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text.substr(0, kQuotedFieldBytes));
    quoted.push_back('"');
    if (text.size() > kQuotedFieldBytes)
        quoted += MoreBytes(text.size() - kQuotedFieldBytes);
    return quoted;
}

std::string QuotedBytes(std::string_view bytes)
{
    std::string hex = BytesToHex(bytes.substr(0, kQuotedFieldBytes), false);
    if (bytes.size() > kQuotedFieldBytes)
        hex += MoreBytes(bytes.size() - kQuotedFieldBytes);
    return hex;
}

PatchLines::PatchLines(const RandomAccessBytes& text) : text_(text)
{
}

// Drops the lines already given and appends the next block to the unfinished one; false when no
// byte was added. The buffer moves, which ends the view next() gave before.
bool PatchLines::fill()
{
    buffer_.erase(0, start_);
    start_ = 0;
    const std::int64_t left = text_.size() - readUpTo_;
    if (left <= 0)
        return false;
    const std::size_t kept = buffer_.size();
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(left, kTextBlock));
    buffer_.resize(kept + count);
    const std::size_t read = text_.readAt(readUpTo_, { reinterpret_cast<std::uint8_t*>(buffer_.data() + kept), count });
    // readAt may give fewer bytes than asked for; cutting the buffer to those keeps filler zeros
    // out of the text.
    buffer_.resize(kept + read);
    readUpTo_ += static_cast<std::int64_t>(read);
    return read > 0;
}

bool PatchLines::next(std::string_view& line)
{
    std::size_t searched = 0; // past start_, where no LF stands
    for (;;) {
        const std::size_t end = buffer_.find('\n', start_ + searched);
        const bool complete = end != std::string::npos;
        if (!complete) {
            // Counted from start_, so it stays right when fill() moves the unread bytes to the
            // front and sets start_ to 0. A line that spans many blocks is thus searched once, not
            // again from its beginning after each block.
            searched = buffer_.size() - start_;
            if (fill())
                continue;
            // At the end of the text, bytes without an LF still make a last line, but an LF at the
            // very end starts no further empty line.
            if (start_ == buffer_.size())
                return false;
        }
        const std::size_t stop = complete ? end : buffer_.size();
        line = std::string_view(buffer_).substr(start_, stop - start_);
        start_ = complete ? end + 1 : stop;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number_;
        return true;
    }
}

PatchLineReader::Kind PatchLineReader::read(std::int64_t line, std::string_view text)
{
    text = Trimmed(WithoutComment(text));
    if (text.empty())
        return Kind::Nothing;
    if (const auto stray = StrayCharacter(text))
        return fail(line,
            "holds the byte " + HexText(static_cast<unsigned char>(*stray), 2) + ", which is no part of patch text");
    if (text.front() == '#')
        return readPragma(line, text);
    if (text.front() == '+' || text.front() == '-')
        return readBase(line, text);
    return readRecord(line, text);
}

PatchLineReader::Kind PatchLineReader::fail(std::int64_t line, std::string message)
{
    problem_ = { line, std::move(message) };
    return Kind::Problem;
}

PatchLineReader::Kind PatchLineReader::readPragma(std::int64_t line, std::string_view text)
{
    // Patchers differ on "#PRAGMA" and other spellings (one passes over
    // them unread), so only the lower-case form is read.
    const Fields fields(text);
    const bool three = fields.count == 3 && !fields.more;
    const std::string_view switchWord = three ? fields.field[1] : std::string_view();
    // Any count but three leaves switchWord empty and so fails here too. The first field exists,
    // since read() sends only text that starts with "#".
    if (fields.field[0] != "#pragma" || (switchWord != "enable" && switchWord != "disable"))
        return fail(line, "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"");
    const std::string_view name = fields.field[2];
    if (std::find(kPragmaNames.begin(), kPragmaNames.end(), name) == kPragmaNames.end())
        return fail(line, "names the unknown pragma " + QuotedField(name));
    const bool enabled = switchWord == "enable";
    pragma_ = { line, std::string(name), enabled };
    if (name == kOldEqualFF)
        oldEqualFF_ = enabled;
    return Kind::Pragma;
}

PatchLineReader::Kind PatchLineReader::readBase(std::int64_t line, std::string_view text)
{
    // Blanks may stand after the sign. The value replaces the base and is not added to it: "-400"
    // after "+1000" makes the base -400, and "+0" clears it. A malformed line leaves the base as
    // it was.
    const auto value = Number(Trimmed(text.substr(1)));
    if (!value)
        return fail(line, NumberProblem(text.substr(1)));
    base_ = text.front() == '-' ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
    return Kind::Nothing;
}

PatchLineReader::Kind PatchLineReader::readRecord(std::int64_t line, std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return fail(line, "is not \"OFFSET: OLD NEW\", a comment, a base offset or a pragma");
    const auto offset = Number(text.substr(0, colon));
    if (!offset)
        return fail(line, NumberProblem(text.substr(0, colon)));
    const Fields fields(text.substr(colon + 1));
    if (fields.count == 0)
        return fail(line, "gives no bytes after the offset");
    if (fields.count > 2)
        return fail(line, "gives more than old and new bytes");
    for (std::size_t i = 0; i < fields.count; ++i)
        if (std::string problem = DataProblem(fields.field[i]); !problem.empty())
            return fail(line, std::move(problem));
    // The last field holds the new bytes whether or not old ones precede it. Both fields have even
    // lengths by now, so equal digit counts mean equal byte counts.
    const std::string_view newField = fields.field[fields.count - 1];
    if (fields.count == 2 && fields.field[0].size() != newField.size())
        return fail(line,
            "gives " + std::to_string(fields.field[0].size() / 2) + " old bytes but "
                + std::to_string(newField.size() / 2) + " new bytes");
    // Nothing is stored before every check has passed. With base 400000, "10: FF00 1234" gives
    // offset 400010, old bytes FF 00 and new bytes 12 34; "10: 1234" gives old bytes FF FF under
    // old_equal_ff and none without it.
    record_.line = line;
    record_.offset = base_ + static_cast<std::int64_t>(*offset);
    DecodeInto(newField, record_.newBytes);
    // record_ is reused, so each branch must set oldBytes: without the reset those of an earlier
    // record would remain.
    if (fields.count == 2)
        DecodeInto(fields.field[0], record_.oldBytes.emplace());
    else if (oldEqualFF_)
        record_.oldBytes.emplace(record_.newBytes.size(), '\xFF');
    else
        record_.oldBytes.reset();
    return Kind::Record;
}

PatchContents ReadPatch(std::string_view text)
{
    const SpanBytes bytes({ reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
    PatchLines lines(bytes);
    PatchLineReader reader;
    PatchContents contents;
    std::string_view line;
    while (lines.next(line)) {
        // Results are copied, since the reader overwrites its own on later lines.
        switch (reader.read(lines.number(), line)) {
        case PatchLineReader::Kind::Record:
            contents.records.push_back(reader.record());
            break;
        case PatchLineReader::Kind::Pragma:
            contents.pragmas.push_back(reader.pragma());
            break;
        case PatchLineReader::Kind::Problem:
            contents.problems.push_back(reader.problem());
            break;
        case PatchLineReader::Kind::Nothing:
            break;
        }
    }
    return contents;
}

} // namespace pictavo
