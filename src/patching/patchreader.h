#pragma once
// Reads ViKlay patch text as patch makers write it, Pictavo or anyone else:
// "OFFSET: OLD NEW" lines (OLD may be left out), ";" and "//" comments, "+HEX"
// and "-HEX" lines that set the base added to the offsets after them, and
// "#pragma enable|disable NAME" lines. A line of any other form is reported
// with its number and gives no bytes: a patch that bricks a phone starts with
// a reader that guessed.

// std
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundations/bytestring.h"

namespace pictavo {

// With this pragma enabled a line without old bytes expects erased flash.
inline constexpr char kOldEqualFF[] = "old_equal_ff";

struct PatchRecord {
    int line = 0; // 1-based line of the text
    std::int64_t offset = 0; // base already added; may lie outside any file
    std::optional<Bytes> oldBytes; // nullopt when the line gives none and old_equal_ff is off
    Bytes newBytes; // as many bytes as oldBytes when both are given

    friend bool operator==(const PatchRecord&, const PatchRecord&) = default;
};

struct PatchPragma {
    int line = 0;
    std::string name;
    bool enabled = false;

    friend bool operator==(const PatchPragma&, const PatchPragma&) = default;
};

struct PatchProblem {
    int line = 0; // 1-based
    std::string message;

    friend bool operator==(const PatchProblem&, const PatchProblem&) = default;
};

struct PatchContents {
    std::vector<PatchRecord> records; // in text order
    std::vector<PatchPragma> pragmas; // in text order
    std::vector<PatchProblem> problems; // the malformed lines, in text order

    [[nodiscard]] bool ok() const { return problems.empty(); }
};

// Lines end at LF; a CR right before it belongs to the line end.
[[nodiscard]] PatchContents ReadPatch(std::string_view text);

} // namespace pictavo
