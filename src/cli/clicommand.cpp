/*
 * Turns the strings of Arguments into checked values for the commands, and the way a command ended
 * into an exit code or a note. Arguments only stores text, so the parse helpers check it on use
 * and throw UsageError, which RunCommand catches and answers with kUsage. A file kept for want of
 * --force takes another path, from ForceAnswer through the overwrite question to NoteKeptFile. The
 * helpers write to the streams of Context, not to std::cerr.
 */
#include "cli/clicommand.h"

// std
#include <charconv>
#include <filesystem>
#include <system_error>

#include "app/fullflashcommands.h"
#include "foundations/hextext.h"
#include "foundations/pathtext.h"

namespace pictavo::cli {

// An option given more than once counts with its last value: --format bmp --format png yields png.
// Use all() where each one matters.
std::optional<std::string> Arguments::value(const std::string& option) const
{
    const auto found = values.find(option);
    if (found == values.end() || found->second.empty())
        return std::nullopt;
    return found->second.back();
}

std::vector<std::string> Arguments::all(const std::string& option) const
{
    const auto found = values.find(option);
    return found == values.end() ? std::vector<std::string> {} : found->second;
}

int ExitCode(const CommandResult& result)
{
    return result.wentThrough() ? kCompleted : kStopped;
}

OverwriteAnswer ForceAnswer(const Arguments& args)
{
    const bool force = args.has("--force");
    // The flag is captured by value, so the answer can be called without holding on to args.
    return [force](const std::filesystem::path&) { return force; };
}

void NoteKeptFile(Context& context, const CommandResult& result, const std::string& note)
{
    if (result.outcome == Outcome::Cancelled)
        context.err << note << '\n';
}

// No command result exists at this point, so a cancelled one is made up to get the note printed.
bool KeptWithoutForce(Context& context, const std::string& out)
{
    if (Program::mayWrite(TextPath(out), ForceAnswer(context.args)))
        return false;
    NoteKeptFile(context, CommandResult::cancelled(), out + " exists; --force writes over it");
    return true;
}

// The whole text must be digits: 12 gives 12, while 12a stops before its end and throws, as do an
// empty text, -1 and a number too large for int.
int ParseEntryNumber(const std::string& text)
{
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < 0)
        throw UsageError { "not an entry number: " + text };
    return number;
}

// Reads hexadecimal with or without 0x, so 85 and 0x85 both give 133. At most two digits keep the
// result within 0 to 255.
int ParseTypeCode(const std::string& text)
{
    std::string digits = text;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits = digits.substr(2);
    int code = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
    // from_chars takes a minus sign, which no type code has.
    if (digits.empty() || digits.size() > 2 || digits.front() == '-' || error != std::errc()
        || end != digits.data() + digits.size())
        throw UsageError { "not a type code: " + text };
    return code;
}

bool MakeOutputFolder(Context& context, const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(TextPath(folder), error);
    // The folder itself decides, not the error of the call before, so one that already exists
    // passes and a plain file of that name fails.
    if (std::filesystem::is_directory(TextPath(folder), error))
        return true;
    context.err << "pictavo-cli: cannot make the folder " << folder << '\n';
    return false;
}

int ParseEncodedTypeCode(const std::string& text)
{
    const int code = ParseTypeCode(text);
    // Only the low seven bits are compared: 0x85 leaves 0x05 and passes. The returned code keeps
    // its 0x80 bit.
    const int depthDigit = code & 0x7F;
    if (depthDigit != 0x01 && depthDigit != 0x05 && depthDigit != 0x08 && depthDigit != 0x0A)
        throw UsageError { "the type code must be 01, 05, 08 or 0A, with or without 0x80, not " + text };
    return code;
}

const PictureRow& ListRow(const Context& context, int position)
{
    const PictureRow* row = context.program.row(position);
    if (row == nullptr)
        throw UsageError { "row " + std::to_string(position) + " is beyond the list ("
            + std::to_string(context.program.rows.size()) + " rows)" };
    return *row;
}

bool OpenFlashArgument(Context& context, const std::string& path)
{
    return OpenFullflash(context.program, path).isCompleted();
}

std::string RequiredValue(const Arguments& args, const std::string& option, const std::string& what)
{
    // An option given as an empty string does have a value, so it gets a message of its own.
    const auto value = args.value(option);
    if (!value)
        throw UsageError { option + " " + what + " is required" };
    if (value->empty())
        throw UsageError { option + " " + what + " must not be empty" };
    return *value;
}

std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    // The bytes are read as unsigned, since with a signed char those from 0x80 up would be
    // negative and fall under the control test.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            json += "\\u00" + HexText(c, 2);
        } else {
            json += static_cast<char>(c);
        }
    }
    return json + "\"";
}

std::string TerminalText(const std::string& text)
{
    std::string shown;
    // Bytes from 0x80 up pass unchanged, unlike in JsonString, so UTF-8 text stays readable.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F)
            shown += "\\x" + HexText(c, 2);
        else
            shown += static_cast<char>(c);
    }
    return shown;
}

} // namespace pictavo::cli
