#include "support/patchapplier.h"

#include "foundations/hextext.h"
#include "patching/patchtext.h"

// std
#include <algorithm>
#include <optional>

namespace pictavo::test {

namespace {
constexpr std::size_t kHeaderLines = 8;
constexpr std::size_t kHeaderWidth = 73;

int UpperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<Bytes> ParseHex(const std::string& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = UpperHexDigit(text[i]);
        const int low = UpperHexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

// Splits at CR LF; a CR or LF anywhere else, or a missing final CR LF, is a fault.
bool SplitLines(const std::string& patch, std::vector<std::string>& lines, std::string& error)
{
    std::size_t start = 0;
    while (start < patch.size()) {
        const std::size_t end = patch.find("\r\n", start);
        if (end == std::string::npos) {
            error = "last line not ended by CR LF";
            return false;
        }
        const std::string line = patch.substr(start, end - start);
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
    const std::string rule = "; " + std::string(71, '#');
    for (std::size_t i = 0; i < kHeaderLines; ++i) {
        const std::string& line = lines[i];
        const bool framing = i == 0 || i == kHeaderLines - 1;
        if (framing ? line != rule
                    : line.size() != kHeaderWidth || line.rfind("; ###", 0) != 0 || line.substr(70) != "###")
            return "header line " + std::to_string(i + 1) + " malformed: " + line;
    }
    return {};
}

bool IsTitle(const std::string& line)
{
    return line.rfind("; ##### ", 0) == 0 && line.size() > 14 && line.substr(line.size() - 6) == " #####";
}

// Applies one "OOOOOOOO: old new" line to the flash; empty when it applied.
std::string ApplyLine(const std::string& line, int number, Bytes& flash, std::vector<AppliedLine>& applied)
{
    const std::string where = "line " + std::to_string(number) + " (" + line + "): ";
    if (line.size() < 15 || line.substr(8, 2) != ": ")
        return where + "not an offset line";
    if ((line.size() - 11) % 4 != 0)
        return where + "width " + std::to_string(line.size()) + " fits no byte count";
    const std::size_t count = (line.size() - 11) / 4;
    if (count < 1 || count > 16)
        return where + "more than 16 bytes";
    const auto offsetBytes = ParseHex(line.substr(0, 8));
    const auto oldBytes = ParseHex(line.substr(10, 2 * count));
    const auto newBytes = ParseHex(line.substr(11 + 2 * count));
    if (!offsetBytes || !oldBytes || !newBytes || line[10 + 2 * count] != ' ')
        return where + "malformed hex";
    const std::int64_t offset
        = static_cast<std::int64_t>(LittleEndian(Bytes(offsetBytes->rbegin(), offsetBytes->rend())));
    if (offset + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(flash.size()))
        return where + "reaches past the end of the fullflash";
    const Bytes found = flash.substr(static_cast<std::size_t>(offset), count);
    if (found != *oldBytes)
        return where + "old bytes do not match the fullflash, which holds " + BytesToHex(found, false);
    flash.replace(static_cast<std::size_t>(offset), count, *newBytes);
    applied.push_back({ number, offset, static_cast<int>(count), line.size() });
    return {};
}
} // namespace

PatchApplication ApplyPatch(const Bytes& flash, const std::string& patch)
{
    PatchApplication result;
    result.flash = flash;
    const auto outside = std::find_if(patch.begin(), patch.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x7E || (u < 0x20 && u != '\r' && u != '\n');
    });
    if (outside != patch.end()) {
        result.error = "byte outside ASCII at " + std::to_string(outside - patch.begin());
        return result;
    }
    std::vector<std::string> lines;
    if (!SplitLines(patch, lines, result.error))
        return result;
    if (result.error = HeaderFault(lines); !result.ok())
        return result;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i + 1);
        if (line.empty())
            continue;
        if (line[0] == ';') {
            if (!IsTitle(line)) {
                result.error = "line " + std::to_string(number) + " is an unexpected comment: " + line;
                return result;
            }
            result.titles.push_back(line);
            continue;
        }
        if (result.error = ApplyLine(line, number, result.flash, result.lines); !result.ok())
            return result;
    }
    return result;
}

std::string SGoldFixturePatchHeader()
{
    FullflashIdentity identity;
    identity.ManufN = "SIEMENS";
    identity.mModel = "C75";
    identity.fw = "52";
    identity.platform = "SGold";
    return PatchHeader("Pictavo v1.3", identity);
}

} // namespace pictavo::test
