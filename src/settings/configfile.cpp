#include "settings/configfile.h"

// std
#include <charconv>
#include <string>
#include <string_view>

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/textencoding.h"
#include "settings/languagefile.h"

namespace pictavo {

namespace {
const char* const CRLF = "\r\n";

struct FlagKey {
    const char* key;
    bool Settings::*flag;
};

const FlagKey kFlagKeys[] = {
    { "Transparency", &Settings::transparency },
    { "CompressGPF", &Settings::cmpGPF },
    { "DefaultGPF2", &Settings::defGPF2 },
    { "ZeroFilename", &Settings::zeroPaddedNames },
    { "HEXFilename", &Settings::hexNames },
};

struct ChannelKey {
    const char* key;
    bool ChannelFlags::*flag;
};

// Remembered channels only preset the Channels dialog's boxes: the working
// flags would otherwise narrow every later save and load to those channels.
const ChannelKey kChannelKeys[] = {
    { "ChanR", &ChannelFlags::red },
    { "ChanG", &ChannelFlags::green },
    { "ChanB", &ChannelFlags::blue },
    { "ChanA", &ChannelFlags::alpha },
};

// Written only once the person ticked "Don't ask again", so a first run's
// file stays as it always was.
constexpr const char* kOfferFileTypesKey = "OfferFileTypes";
constexpr const char* kGeometryKey = "WindowGeometry";
constexpr const char* kSplitterKey = "WindowSplitter";

// The rest of the line after the key and one separator character.
std::string TextValue(const std::string& line, const std::string& key)
{
    return line.size() > key.size() + 1 ? line.substr(key.size() + 1) : std::string();
}

bool FlagValue(const std::string& line)
{
    return line.ends_with("true");
}

const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// A window system's coordinates are 16-bit: a larger one, or a far side
// beyond it, could only overflow where the window is placed.
constexpr int kLargestCoordinate = 32767;

// "1,2,3": nullopt unless it is exactly count numbers, none below least or
// above kLargestCoordinate.
std::optional<std::vector<int>> NumberList(std::string_view text, std::size_t count, int least)
{
    std::vector<int> numbers;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0 && (at == end || *at++ != ','))
            return std::nullopt;
        int value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || value < least || value > kLargestCoordinate)
            return std::nullopt;
        numbers.push_back(value);
        at = next;
    }
    if (at != end)
        return std::nullopt;
    return numbers;
}

void ApplyPlacementLine(const std::string& line, WindowPlacement& placement)
{
    if (line.starts_with(kGeometryKey)) {
        // The window may stand partly off the screen's top-left, never be
        // empty, and its far sides stay within the coordinates too.
        const auto geometry = NumberList(TextValue(line, kGeometryKey), 4, -kLargestCoordinate);
        const bool placeable = geometry && (*geometry)[2] > 0 && (*geometry)[3] > 0
            && (*geometry)[0] + (*geometry)[2] <= kLargestCoordinate
            && (*geometry)[1] + (*geometry)[3] <= kLargestCoordinate;
        placement.geometry = placeable ? *geometry : std::vector<int> {};
    }
    if (line.starts_with(kSplitterKey))
        placement.splitter = NumberList(TextValue(line, kSplitterKey), 2, 0).value_or(std::vector<int> {});
}

std::string NumberListText(const std::vector<int>& numbers)
{
    std::string text;
    for (const int number : numbers) {
        if (!text.empty())
            text += ',';
        text += std::to_string(number);
    }
    return text;
}

std::string PlacementLines(const WindowPlacement& placement)
{
    std::string lines;
    if (!placement.geometry.empty())
        lines += std::string(kGeometryKey) + "=" + NumberListText(placement.geometry) + CRLF;
    if (!placement.splitter.empty())
        lines += std::string(kSplitterKey) + "=" + NumberListText(placement.splitter) + CRLF;
    return lines;
}

// One line per installed patch of a recent file, in install order: a patch
// path may hold any character a file name may.
constexpr char kInstalledKey[] = "Installed";

std::string InstalledKey(int index)
{
    return kInstalledKey + std::to_string(index);
}

bool IsInstalledLine(const std::string& line)
{
    return line.starts_with(kInstalledKey);
}

std::string OfferFileTypesLine(bool offer)
{
    return offer ? std::string() : std::string(kOfferFileTypesKey) + "=false" + CRLF;
}

bool IsPlacementLine(const std::string& line)
{
    return line.starts_with(kGeometryKey) || line.starts_with(kSplitterKey);
}

// Every line the reader takes a value from, by the same prefix rule.
bool IsKnownLine(const std::string& line)
{
    if (line.starts_with("nConvert") || line.starts_with("Language") || line.starts_with("MRU")
        || line.starts_with(kOfferFileTypesKey) || IsPlacementLine(line) || IsInstalledLine(line))
        return true;
    for (const FlagKey& flag : kFlagKeys)
        if (line.starts_with(flag.key))
            return true;
    for (const ChannelKey& channel : kChannelKeys)
        if (line.starts_with(channel.key))
            return true;
    return false;
}

std::vector<std::string> FileLines(const std::filesystem::path& path)
{
    const std::optional<ByteSource> file = ByteSource::openFile(path);
    return file ? TextFileLines(file->read(0, file->size())) : std::vector<std::string> {};
}

// Lines of another program version (or of a person) survive a rewrite; what
// is no key=value line is no setting and goes.
std::string OtherKeyLines(const std::vector<std::string>& lines, bool (*known)(const std::string&))
{
    std::string kept;
    for (const std::string& line : lines)
        if (line.find('=') != std::string::npos && !known(line))
            kept += line + CRLF;
    return kept;
}

// True when the line names the transparency.
bool ApplyLine(const std::string& line, Settings& settings)
{
    ApplyPlacementLine(line, settings.placement);
    if (line.starts_with(kOfferFileTypesKey))
        settings.offerFileTypes = FlagValue(line);
    if (line.starts_with("nConvert"))
        settings.nConvert = TextValue(line, "nConvert");
    if (line.starts_with("Language"))
        settings.language = TextValue(line, "Language");
    bool transparency = false;
    for (const FlagKey& flag : kFlagKeys) {
        if (!line.starts_with(flag.key))
            continue;
        settings.*flag.flag = FlagValue(line);
        transparency = transparency || flag.flag == &Settings::transparency;
    }
    for (int index = 1; index <= RecentFiles::kCount; ++index) {
        const std::string key = "MRU" + std::to_string(index);
        if (line.starts_with(key))
            settings.recentFiles.set(index, TextValue(line, key));
    }
    for (const ChannelKey& channel : kChannelKeys)
        if (line.starts_with(channel.key))
            settings.channelPresets.*channel.flag = FlagValue(line);
    for (int index = 1; index <= RecentFiles::kCount; ++index) {
        const std::string key = InstalledKey(index);
        if (line.starts_with(key + "="))
            settings.recentFiles.addInstalledPatch(index, TextValue(line, key));
    }
    return transparency;
}
} // namespace

bool ReadConfigurationFile(const std::filesystem::path& path, Settings& settings)
{
    if (FileMissing(path))
        WriteConfigurationFile(path, settings);
    bool transparency = false;
    settings.recentFiles.forgetInstalledPatches();
    for (const std::string& line : FileLines(path))
        transparency = ApplyLine(line, settings) || transparency;
    return transparency;
}

void WriteConfigurationFile(const std::filesystem::path& path, const Settings& settings)
{
    std::string text = "nConvert=" + settings.nConvert + CRLF;
    text += "Language=" + settings.language + CRLF;
    for (const FlagKey& flag : kFlagKeys)
        text += std::string(flag.key) + "=" + TrueFalse(settings.*flag.flag) + CRLF;
    for (const ChannelKey& channel : kChannelKeys)
        text += std::string(channel.key) + "=" + TrueFalse(settings.channelPresets.*channel.flag) + CRLF;
    text += settings.recentFiles.lines();
    text += settings.recentFiles.installedLines();
    text += OfferFileTypesLine(settings.offerFileTypes);
    text += PlacementLines(settings.placement);
    text += OtherKeyLines(FileLines(path), IsKnownLine);
    // A failed write (a full disk, a folder turned read-only) keeps the old
    // settings; the program goes on with those it holds.
    static_cast<void>(WriteFileSafely(path, Utf8ToSystemText(text)));
}

void WriteWindowPlacement(const std::filesystem::path& path, const WindowPlacement& placement)
{
    if (FileMissing(path))
        return;
    std::string text;
    for (const std::string& line : FileLines(path))
        if (!IsPlacementLine(line))
            text += line + CRLF;
    text += PlacementLines(placement);
    static_cast<void>(WriteFileSafely(path, text));
}

void WriteOfferFileTypes(const std::filesystem::path& path, bool offer)
{
    if (FileMissing(path))
        return;
    std::string text;
    for (const std::string& line : FileLines(path))
        if (!line.starts_with(kOfferFileTypesKey))
            text += line + CRLF;
    text += OfferFileTypesLine(offer);
    static_cast<void>(WriteFileSafely(path, text));
}

void AppendRecentFiles(const std::filesystem::path& path, const RecentFiles& recentFiles)
{
    // The file is read and written whole in one encoding: lines in two
    // encodings would make the reader take all of them in the wrong one.
    std::string text;
    for (const std::string& line : FileLines(path))
        if (!IsInstalledLine(line))
            text += line + CRLF;
    text += recentFiles.lines() + recentFiles.installedLines();
    static_cast<void>(WriteFileSafely(path, Utf8ToSystemText(text)));
}

} // namespace pictavo
