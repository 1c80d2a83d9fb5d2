/*
 * Builds the text of a patch, from the header comments to the lines of offset, old bytes and new
 * bytes, and reads back from such text the ranges its lines write. Data of any length is cut into
 * lines of up to 16 bytes, whose old bytes come from the fullflash at the same offsets. Captions,
 * model names and file names reach the header only through CommentText, so none of them can end
 * its comment line early.
 */
#include "patching/patchtext.h"

#include "foundations/hextext.h"

// std
#include <algorithm>
#include <optional>

#include "patching/patchreader.h"

namespace pictavo {

namespace {
constexpr std::size_t kHeaderTextWidth = 70;

std::string HeaderRule()
{
    return "; " + std::string(71, '#') + kPatchLineEnd;
}

std::string HeaderLine(const std::string& text)
{
    // Padding to 70 characters and the closing "###" make 73, the length of the rule's "; " and 71
    // signs. Longer text is not cut: its line runs on past the frame.
    std::string line = CommentText(text);
    if (line.size() < kHeaderTextWidth)
        line.append(kHeaderTextWidth - line.size(), ' ');
    return line + "###" + kPatchLineEnd;
}
} // namespace

std::vector<ByteRange> PatchLineRanges(std::string_view patch)
{
    std::vector<ByteRange> ranges;
    for (const PatchRecord& record : ReadPatch(patch).records)
        ranges.push_back({ record.offset, record.offset + static_cast<std::int64_t>(record.newBytes.size()) });
    return ranges;
}

std::string PatchLine(std::int64_t offset, std::string_view oldBytes, std::string_view newBytes)
{
    return HexText(static_cast<std::uint64_t>(offset), 8) + ": " + BytesToHex(oldBytes, false) + " "
        + BytesToHex(newBytes, false) + kPatchLineEnd;
}

std::string DataLines(const ByteSource& flash, std::int64_t offset, std::string_view newBytes)
{
    std::string lines;
    // Offset, colon and space, two hex digits for each of 16 old and 16 new bytes, the space
    // between them, CR LF: 77 characters.
    const std::size_t lineLength = 8 + 2 + 4 * kPatchLineBytes + 1 + 2;
    lines.reserve((newBytes.size() / kPatchLineBytes + 1) * lineLength);
    // 40 new bytes give lines of 16, 16 and 8 bytes at offset, offset + 16 and offset + 32; no new
    // bytes give an empty text.
    for (std::size_t done = 0; done < newBytes.size(); done += kPatchLineBytes) {
        const std::size_t count = std::min<std::size_t>(kPatchLineBytes, newBytes.size() - done);
        const std::int64_t at = offset + static_cast<std::int64_t>(done);
        lines += PatchLine(at, flash.read(at, static_cast<std::int64_t>(count)), newBytes.substr(done, count));
    }
    return lines;
}

std::string PatchHeader(
    const std::string& caption, const FullflashIdentity& identity, std::span<const std::string> installed)
{
    std::string installedLines;
    if (!installed.empty())
        installedLines = HeaderLine("; ###") + HeaderLine("; ### To install after these patches, in this order:");
    for (const std::string& name : installed)
        installedLines += HeaderLine("; ###   " + name);
    return HeaderRule() + HeaderLine("; ### This file is made by " + caption)
        + HeaderLine("; ### Pictavo: pictures of Siemens S-Gold and New-SGold phones") + HeaderLine("; ###")
        + HeaderLine("; ### Made for the ViKlay patcher") + HeaderLine("; ###")
        + HeaderLine("; ### Patch for " + identity.manufacturer + " " + identity.model + "fw" + identity.firmware + " ("
            + identity.platform + ")")
        + installedLines + HeaderRule();
}

std::string CommentText(std::string_view text)
{
    std::string printable(text);
    std::replace_if(
        printable.begin(), printable.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E; }, '?');
    return printable;
}

} // namespace pictavo
