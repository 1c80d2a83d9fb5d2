#pragma once
// Reads ViKlay patch text as patch makers write it, Pictavo or anyone else:
// "OFFSET: OLD NEW" lines (OLD may be left out), ";" and "//" comments, "+HEX"
// and "-HEX" lines that set the base added to the offsets after them, and
// "#pragma enable|disable NAME" lines. A line of any other form is reported
// with its number and gives no bytes: a patch that bricks a phone starts with
// a reader that guessed.
//
// A patch may be far larger than what it changes (a picture patch spends 75
// characters on every 16 bytes), so it is read a line at a time: nothing of a
// line is kept once the next one is read.

// std
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/bytestring.h"
#include "foundations/fileinfo.h"

namespace pictavo {

// With this pragma enabled a line without old bytes expects erased flash.
inline constexpr char kOldEqualFF[] = "old_equal_ff";

// How much of a field a message quotes; the rest is counted.
inline constexpr std::size_t kQuotedFieldBytes = 32;

struct PatchRecord {
    std::int64_t line = 0; // 1-based line of the text
    std::int64_t offset = 0; // base already added; may lie outside any file
    std::optional<Bytes> oldBytes; // nullopt when the line gives none and old_equal_ff is off
    Bytes newBytes; // as many bytes as oldBytes when both are given

    friend bool operator==(const PatchRecord&, const PatchRecord&) = default;
};

struct PatchPragma {
    std::int64_t line = 0;
    std::string name;
    bool enabled = false;

    friend bool operator==(const PatchPragma&, const PatchPragma&) = default;
};

struct PatchProblem {
    std::int64_t line = 0; // 1-based
    std::string message;

    friend bool operator==(const PatchProblem&, const PatchProblem&) = default;
};

// The lines of a text, read in blocks; a line ends at LF, and a CR right
// before it belongs to the line end. A line is held whole while it is read.
class PatchLines {
public:
    explicit PatchLines(const RandomAccessBytes& text);

    // False after the last line; the view lasts until the next call.
    bool next(std::string_view& line);
    // The 1-based number of the line next() gave last.
    [[nodiscard]] std::int64_t number() const { return number_; }

private:
    const RandomAccessBytes& text_;
    std::int64_t readUpTo_ = 0;
    std::int64_t number_ = 0;
    std::string buffer_;
    std::size_t start_ = 0; // of the next line in buffer_

    bool fill();
};

// What one line of a patch says, as it is read. The state a line sets (the
// base, the pragmas) holds for the lines after it.
class PatchLineReader {
public:
    enum class Kind { Nothing, Record, Pragma, Problem };

    Kind read(std::int64_t line, std::string_view text);

    // What the last read() gave, valid until the next one.
    [[nodiscard]] const PatchRecord& record() const { return record_; }
    [[nodiscard]] const PatchPragma& pragma() const { return pragma_; }
    [[nodiscard]] const PatchProblem& problem() const { return problem_; }

private:
    PatchRecord record_;
    PatchPragma pragma_;
    PatchProblem problem_;
    std::int64_t base_ = 0;
    bool oldEqualFF_ = false;

    Kind fail(std::int64_t line, std::string message);
    Kind readPragma(std::int64_t line, std::string_view text);
    Kind readBase(std::int64_t line, std::string_view text);
    Kind readRecord(std::int64_t line, std::string_view text);
};

struct PatchContents {
    std::vector<PatchRecord> records; // in text order
    std::vector<PatchPragma> pragmas; // in text order
    std::vector<PatchProblem> problems; // the malformed lines, in text order

    [[nodiscard]] bool ok() const { return problems.empty(); }
};

// The whole of a small patch at once, such as one the program made itself.
[[nodiscard]] PatchContents ReadPatch(std::string_view text);

// A field of the text for a message: in double quotes, cut after
// kQuotedFieldBytes with the rest counted.
[[nodiscard]] std::string QuotedField(std::string_view text);
// Bytes for a message as hex, cut after kQuotedFieldBytes bytes with the rest
// counted: "FF00… (30 more bytes)".
[[nodiscard]] std::string QuotedBytes(std::string_view bytes);

} // namespace pictavo
