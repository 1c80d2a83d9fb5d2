#include "patching/pngpatch.h"

// std
#include <algorithm>

#include "patching/patchtext.h"

namespace pictavo {

namespace {
constexpr std::int64_t kWindow = 512;
constexpr std::int64_t kWindowStep = 495; // consecutive windows share 17 bytes
constexpr std::string_view kEndChunk = "IEND";
constexpr std::int64_t kChecksumSize = 4;
constexpr std::int64_t kMaxGrowth = 2;
constexpr std::size_t kMaxNameDigits = 16;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::optional<std::int64_t> FindInWindow(const ByteSource& flash, std::int64_t start)
{
    const auto window = flash.slice(start, kWindow);
    const auto found = std::search(window.begin(), window.end(), kEndChunk.begin(), kEndChunk.end());
    if (found == window.end())
        return std::nullopt;
    return start + (found - window.begin());
}
} // namespace

std::optional<PngName> ParsePngName(std::string_view fileName)
{
    if (fileName.size() <= 4)
        return std::nullopt;
    const std::string_view name = fileName.substr(0, fileName.size() - 4);
    if (name.size() > kMaxNameDigits || !std::all_of(name.begin(), name.end(), IsHexDigit))
        return std::nullopt;
    std::uint64_t offset = 0;
    for (char c : name)
        offset = offset * 16 + static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    if (offset > static_cast<std::uint64_t>(INT64_MAX / 2))
        return std::nullopt;
    return PngName { std::string(name), static_cast<std::int64_t>(offset) };
}

std::optional<std::int64_t> FindPngEnd(const ByteSource& flash, std::int64_t offset)
{
    if (offset < 0)
        return std::nullopt;
    for (std::int64_t start = offset; start < flash.size(); start += kWindowStep) {
        if (const auto found = FindInWindow(flash, start)) {
            const std::int64_t end = *found + std::ssize(kEndChunk) + kChecksumSize;
            if (end > flash.size())
                return std::nullopt;
            return end;
        }
    }
    return std::nullopt;
}

bool PngFits(const ByteSource& flash, std::int64_t offset, std::int64_t oldEnd, std::int64_t newLength)
{
    const std::int64_t newEnd = offset + newLength;
    if (newEnd > oldEnd + kMaxGrowth || newEnd > flash.size())
        return false;
    for (std::int64_t at = oldEnd; at < newEnd; ++at)
        if (flash.at(at) != 0xFF)
            return false;
    return true;
}

std::string PngBlock(const ByteSource& flash, const PngName& png, std::int64_t oldEnd, std::string_view newPng)
{
    Bytes written(newPng);
    const std::int64_t oldLength = oldEnd - png.offset;
    if (std::ssize(written) < oldLength)
        written.resize(static_cast<std::size_t>(oldLength), '\xFF');
    return std::string(kPatchLineEnd) + "; ##### PNG Picture " + png.name + " #####" + kPatchLineEnd
        + DataLines(flash, png.offset, written);
}

} // namespace pictavo
