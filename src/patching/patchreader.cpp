#include "patching/patchreader.h"

// std
#include <algorithm>
#include <array>

#include "foundations/hextext.h"

namespace pictavo {

namespace {

// Offsets and bases are 32-bit flash addresses or file offsets.
constexpr std::uint64_t kLargestNumber = 0xFFFFFFFF;

constexpr std::array<std::string_view, 5> kPragmaNames
    = { kOldEqualFF, "undo", "warn_if_new_exist_on_apply", "warn_if_old_exist_on_undo", "warn_no_old_on_apply" };

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsHex(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsHexDigit);
}

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// ";" and "//" start a comment wherever they stand: neither can be part of a
// field. Comments may hold any bytes (Windows-1251 text is common).
std::string_view WithoutComment(std::string_view line)
{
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

std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    while (!(text = Trimmed(text)).empty()) {
        const auto end = std::find_if(text.begin(), text.end(), IsBlank);
        const auto length = static_cast<std::size_t>(end - text.begin());
        fields.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return fields;
}

// Hex digits with an optional "0x", at most kLargestNumber.
std::optional<std::uint64_t> Number(std::string_view text)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty() || !IsHex(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        value = value * 16 + static_cast<std::uint64_t>(HexDigitValue(c));
        if (value > kLargestNumber)
            return std::nullopt;
    }
    return value;
}

std::string NumberProblem(std::string_view text)
{
    return Quoted(text) + " is not a hex number up to FFFFFFFF";
}

// Empty when the field is a whole number of bytes in hex.
std::string DataProblem(std::string_view field)
{
    if (!IsHex(field))
        return Quoted(field) + " is not hex";
    if (field.size() % 2 != 0)
        return Quoted(field) + " has an odd number of hex digits";
    return {};
}

Bytes DataBytes(std::string_view field)
{
    Bytes bytes(field.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(HexDigitValue(field[2 * i]) * 16 + HexDigitValue(field[2 * i + 1]));
    return bytes;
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

class PatchTextReader {
public:
    void read(int line, std::string_view text)
    {
        text = Trimmed(WithoutComment(text));
        if (text.empty())
            return;
        if (const auto stray = StrayCharacter(text))
            return fail(line,
                "holds the byte " + HexText(static_cast<unsigned char>(*stray), 2)
                    + ", which is no part of patch text");
        if (text.front() == '#')
            return readPragma(line, text);
        if (text.front() == '+' || text.front() == '-')
            return readBase(line, text);
        readRecord(line, text);
    }

    PatchContents take() { return std::move(contents_); }

private:
    PatchContents contents_;
    std::int64_t base_ = 0;
    bool oldEqualFF_ = false;

    void fail(int line, std::string message) { contents_.problems.push_back({ line, std::move(message) }); }

    void readPragma(int line, std::string_view text)
    {
        // Patchers differ on "#PRAGMA" and other spellings (one passes over
        // them unread), so only the lower-case form is read.
        const std::vector<std::string_view> fields = Fields(text);
        const std::string_view switchWord = fields.size() == 3 ? fields[1] : std::string_view();
        if (fields[0] != "#pragma" || (switchWord != "enable" && switchWord != "disable"))
            return fail(line, "is not \"#pragma enable NAME\" or \"#pragma disable NAME\"");
        const std::string_view name = fields[2];
        if (std::find(kPragmaNames.begin(), kPragmaNames.end(), name) == kPragmaNames.end())
            return fail(line, "names the unknown pragma " + Quoted(name));
        const bool enabled = switchWord == "enable";
        contents_.pragmas.push_back({ line, std::string(name), enabled });
        if (name == kOldEqualFF)
            oldEqualFF_ = enabled;
    }

    void readBase(int line, std::string_view text)
    {
        const auto value = Number(Trimmed(text.substr(1)));
        if (!value)
            return fail(line, NumberProblem(text.substr(1)));
        base_ = text.front() == '-' ? -static_cast<std::int64_t>(*value) : static_cast<std::int64_t>(*value);
    }

    void readRecord(int line, std::string_view text)
    {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos)
            return fail(line, "is not \"OFFSET: OLD NEW\", a comment, a base offset or a pragma");
        const auto offset = Number(text.substr(0, colon));
        if (!offset)
            return fail(line, NumberProblem(text.substr(0, colon)));
        const std::vector<std::string_view> fields = Fields(text.substr(colon + 1));
        if (fields.empty())
            return fail(line, "gives no bytes after the offset");
        if (fields.size() > 2)
            return fail(line, "gives more than old and new bytes");
        for (std::string_view field : fields)
            if (std::string problem = DataProblem(field); !problem.empty())
                return fail(line, std::move(problem));
        PatchRecord record { line, base_ + static_cast<std::int64_t>(*offset), std::nullopt, DataBytes(fields.back()) };
        if (fields.size() == 2)
            record.oldBytes = DataBytes(fields[0]);
        else if (oldEqualFF_)
            record.oldBytes = Bytes(record.newBytes.size(), '\xFF');
        if (record.oldBytes && record.oldBytes->size() != record.newBytes.size())
            return fail(line,
                "gives " + std::to_string(record.oldBytes->size()) + " old bytes but "
                    + std::to_string(record.newBytes.size()) + " new bytes");
        contents_.records.push_back(std::move(record));
    }
};

} // namespace

PatchContents ReadPatch(std::string_view text)
{
    PatchTextReader reader;
    int line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view current = text.substr(0, end);
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        reader.read(++line, current);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return reader.take();
}

} // namespace pictavo
