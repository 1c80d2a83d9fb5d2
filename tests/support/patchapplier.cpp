/*
 * Checks a patch text in stages and applies it to a copy of a flash image. The characters are
 * tested first, then the line ends, the header, the program's own reading of the patch, and the
 * spelling of the body; only then are the records applied. The stages share one result, whose
 * error text ends the run as soon as one of them sets it. Later stages rely on earlier ones: the
 * body check skips the header lines without testing that they exist.
 */
#include "support/patchapplier.h"

#include "patching/patchapplier.h"
#include "patching/patchreader.h"
#include "patching/patchtext.h"

// std
#include <algorithm>
#include <map>
#include <span>

namespace pictavo::test {

namespace {
constexpr std::size_t kHeaderLines = 8;
constexpr std::size_t kHeaderWidth = 73;

// Splits at CR LF; a CR or LF anywhere else, or a missing final CR LF, is a fault.
bool SplitLines(const std::string& patch, std::vector<std::string>& lines, std::string& error)
{
    // An empty patch passes here with no lines and is refused by the header check instead.
    std::size_t start = 0;
    while (start < patch.size()) {
        const std::size_t end = patch.find("\r\n", start);
        if (end == std::string::npos) {
            error = "last line not ended by CR LF";
            return false;
        }
        const std::string line = patch.substr(start, end - start);
        // The search stopped at the first CR LF, so a CR or LF found inside the line can't belong
        // to a pair.
        if (line.find_first_of("\r\n") != std::string::npos) {
            error = "line " + std::to_string(lines.size() + 1) + " holds a lone CR or LF";
            return false;
        }
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

std::string HeaderFault(const std::vector<std::string>& lines)
{
    if (lines.size() < kHeaderLines)
        return "patch shorter than its header";
    // Two characters plus 71 make the 73 of kHeaderWidth, so the framing lines are as wide as the
    // text lines between them.
    const std::string rule = "; " + std::string(71, '#');
    for (std::size_t i = 0; i < kHeaderLines; ++i) {
        const std::string& line = lines[i];
        const bool framing = i == 0 || i == kHeaderLines - 1;
        // The width is tested before substr(70), which would throw on a shorter line; at 73
        // characters it yields exactly the last three.
        if (framing ? line != rule
                    : line.size() != kHeaderWidth || line.rfind("; ###", 0) != 0 || line.substr(70) != "###")
            return "header line " + std::to_string(i + 1) + " malformed: " + line;
    }
    return {};
}

bool IsTitle(const std::string& line)
{
    // The opening takes 8 characters and the ending 6, so more than 14 means at least one
    // character of title between them, and the two can't share characters.
    return line.rfind("; ##### ", 0) == 0 && line.size() > 14 && line.substr(line.size() - 6) == " #####";
}

std::string LineFault(int number, const std::string& line, const std::string& fault)
{
    return "line " + std::to_string(number) + " (" + line + "): " + fault;
}

// Every line after the header is empty, a title or an offset line exactly as
// the writer spells it.
std::string BodyFault(const std::vector<std::string>& lines, const PatchContents& contents, PatchApplication& result)
{
    // Keyed by 1-based patch line, to pair the reader's records with the text lines they came
    // from.
    std::map<int, const PatchRecord*> records;
    for (const PatchRecord& record : contents.records)
        records[record.line] = &record;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (line.empty())
            continue;
        if (line[0] == ';') {
            if (!IsTitle(line))
                return LineFault(number, line, "an unexpected comment");
            result.titles.push_back(line);
            continue;
        }
        // A line that gave no record, or a record without old bytes, is refused. This also makes
        // the dereference of oldBytes below valid.
        const auto record = records.find(number);
        if (record == records.end() || !record->second->oldBytes)
            return LineFault(number, line, "not an offset line with old and new bytes");
        const PatchRecord& r = *record->second;
        // Writing the record anew and comparing texts catches spellings that the reader accepts
        // but the writer wouldn't produce. PatchLine's result includes the line end, which
        // SplitLines removed.
        if (line + kPatchLineEnd != PatchLine(r.offset, *r.oldBytes, r.newBytes))
            return LineFault(number, line, "not in the writer's spelling");
        if (r.newBytes.size() > static_cast<std::size_t>(kPatchLineBytes))
            return LineFault(number, line, "more than 16 bytes");
        result.lines.push_back({ number, r.offset, static_cast<int>(r.newBytes.size()), line.size() });
    }
    return {};
}
} // namespace

PatchApplication ApplyPatch(const Bytes& flash, const std::string& patch)
{
    PatchApplication result;
    // Set up front, so a refused patch leaves the unchanged flash in the result beside the error.
    result.flash = flash;
    const auto outside = std::find_if(patch.begin(), patch.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Tabs and DEL (0x7F) are refused too; CR and LF are the only control characters let
        // through.
        return u > 0x7E || (u < 0x20 && u != '\r' && u != '\n');
    });
    if (outside != patch.end()) {
        result.error = "byte outside ASCII at " + std::to_string(outside - patch.begin());
        return result;
    }
    std::vector<std::string> lines;
    if (!SplitLines(patch, lines, result.error))
        return result;
    // The assignment runs first and ok() then tests the error just stored; an empty string means
    // no fault.
    if (result.error = HeaderFault(lines); !result.ok())
        return result;
    const PatchContents contents = ReadPatch(patch);
    if (!contents.ok()) {
        result.error = "line " + std::to_string(contents.problems[0].line) + ": " + contents.problems[0].message;
        return result;
    }
    if (result.error = BodyFault(lines, contents, result); !result.ok())
        return result;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(flash.data());
    AppliedPatch applied = ApplyPatchRecords(std::span(bytes, flash.size()), contents.records, PatchDirection::Apply);
    if (!applied.ok()) {
        const PatchProblem& first = applied.problems[0];
        // Problem lines count from 1 and the vector from 0, hence the subtraction.
        result.error = LineFault(first.line, lines[static_cast<std::size_t>(first.line - 1)], first.message);
        return result;
    }
    const ByteSource patched = applied.patched.copy();
    result.flash.assign(patched.view().begin(), patched.view().end());
    return result;
}

std::string SGoldFixturePatchHeader()
{
    FullflashIdentity identity;
    identity.manufacturer = "SIEMENS";
    identity.model = "C75";
    identity.firmware = "52";
    identity.platform = "SGold";
    return PatchHeader("Pictavo v1.3", identity);
}

} // namespace pictavo::test
