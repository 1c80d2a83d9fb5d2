/*
 * Decides by a file name's ending whether a command takes the file and as which kind. A lookup
 * walks one constant table from top to bottom: Takes reads the column of the asking command,
 * Matches compares the name as that command does, and the first row that passes both gives the
 * kind. The order of the folder search comes from the same table at compile time.
 */
#include "app/pictureendings.h"

// std
#include <algorithm>
#include <array>
#include <cctype>

namespace pictavo {

namespace {
using enum PictureFileKind;

constexpr PictureEnding kEndings[] = {
    // ending    kind       open   load   batch  folder
    { ".bin", Fullflash, true, false, true, 0 },
    { ".gpf2", Gpf, true, true, true, 1 },
    { ".gpf", Gpf, true, true, true, 2 },
    { ".bmp", Outside, true, true, true, 3 },
    { ".png", Outside, true, true, true, 4 },
    { ".jpg", Outside, true, true, true, 5 },
    { ".gif", Outside, true, true, true, 6 },
    { ".jpeg", Outside, false, true, false, 0 },
};

// Order n goes to slot n - 1, so ".gpf2" with 1 comes first and ".gif" with 6 last. The orders
// above 0 must run from 1 to 6 without gap or repeat, or a slot stays null.
constexpr std::array<const char*, 6> kFolderEndings = [] {
    std::array<const char*, 6> endings {};
    for (const PictureEnding& ending : kEndings)
        if (ending.folderOrder > 0)
            endings[static_cast<std::size_t>(ending.folderOrder - 1)] = ending.ending;
    return endings;
}();

bool Takes(const PictureEnding& ending, EndingUse use)
{
    switch (use) {
    case EndingUse::FileOpen:
        return ending.fileOpen;
    case EndingUse::LoadPicture:
        return ending.loadPicture;
    case EndingUse::Batch:
        return ending.batch;
    }
    return false;
}

bool Matches(std::string_view name, const PictureEnding& ending, EndingUse use)
{
    const std::string_view text = ending.ending;
    if (use == EndingUse::Batch)
        return name.ends_with(text);
    // An ending needs at least four characters here, or size() - 4 wraps around. "A.JPEG" gives
    // "jpeg", the last four of ".jpeg".
    return LowerCaseEnding(name) == text.substr(text.size() - 4);
}
} // namespace

std::string LowerCaseEnding(std::string_view name)
{
    std::string ending(name.size() > 4 ? name.substr(name.size() - 4) : name);
    // Taken as unsigned char because std::tolower is undefined for negative values, which a
    // non-ASCII char can have.
    std::transform(ending.begin(), ending.end(), ending.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ending;
}

std::optional<PictureFileKind> PictureKindOf(std::string_view name, EndingUse use)
{
    for (const PictureEnding& ending : kEndings)
        if (Takes(ending, use) && Matches(name, ending, use))
            return ending.kind;
    return std::nullopt;
}

std::span<const char* const> ReplacementFolderEndings()
{
    return kFolderEndings;
}

} // namespace pictavo
