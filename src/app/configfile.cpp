#include "app/configfile.h"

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
    ControlId control;
    bool Settings::*flag; // nullptr: only the control holds it
};

const FlagKey kFlagKeys[] = {
    { "Transparency", ControlId::TransparencySetting, nullptr },
    { "CompressGPF", ControlId::CompressGpfSetting, &Settings::cmpGPF },
    { "DefaultGPF2", ControlId::DefaultGpf2Setting, &Settings::defGPF2 },
    { "ZeroFilename", ControlId::ZeroFilenameSetting, &Settings::zeroPaddedNames },
    { "HEXFilename", ControlId::HexFilenameSetting, &Settings::hexNames },
};

struct ChannelKey {
    const char* key;
    ControlId control;
};

// Remembered channels only preset the Channels dialog's boxes: the working
// flags would otherwise narrow every later save and load to those channels.
const ChannelKey kChannelKeys[] = {
    { "ChanR", ControlId::ChannelRed },
    { "ChanG", ControlId::ChannelGreen },
    { "ChanB", ControlId::ChannelBlue },
    { "ChanA", ControlId::ChannelAlpha },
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

std::string InstalledPatchLines(const Settings& settings, const Controls& controls)
{
    std::string lines;
    for (int index = 1; index <= 3; ++index) {
        if (!controls.visible(RecentFileControl(index)))
            continue;
        for (const std::string& patch : settings.installedPatches[static_cast<std::size_t>(index - 1)])
            lines += InstalledKey(index) + "=" + patch + CRLF;
    }
    return lines;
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

void ApplyLine(const std::string& line, Settings& settings, Controls& controls)
{
    ApplyPlacementLine(line, settings.placement);
    if (line.starts_with(kOfferFileTypesKey))
        settings.offerFileTypes = FlagValue(line);
    if (line.starts_with("nConvert")) {
        settings.nConvert = TextValue(line, "nConvert");
        controls.setCaption(ControlId::ConverterPath, settings.nConvert);
    }
    if (line.starts_with("Language")) {
        settings.language = TextValue(line, "Language");
        controls.setCaption(ControlId::LanguageName, settings.language);
    }
    for (const FlagKey& flag : kFlagKeys) {
        if (!line.starts_with(flag.key))
            continue;
        const bool value = FlagValue(line);
        controls.setChecked(flag.control, value);
        if (flag.flag != nullptr)
            settings.*flag.flag = value;
        else
            controls.setChecked(ControlId::TransparencyBox, value);
    }
    for (int index = 1; index <= 3; ++index) {
        const std::string key = "MRU" + std::to_string(index);
        if (line.starts_with(key)) {
            controls.setVisible(RecentFileControl(index), true);
            controls.setCaption(RecentFileControl(index), TextValue(line, key));
        }
    }
    for (const ChannelKey& channel : kChannelKeys) {
        if (line.starts_with(channel.key))
            controls.setChecked(channel.control, FlagValue(line));
    }
    for (int index = 1; index <= 3; ++index) {
        const std::string key = InstalledKey(index);
        if (line.starts_with(key + "="))
            settings.installedPatches[static_cast<std::size_t>(index - 1)].push_back(TextValue(line, key));
    }
}

std::string RecentFileLines(const Controls& controls)
{
    std::string lines;
    for (int index = 1; index <= 3; ++index) {
        const ControlState& entry = controls.get(RecentFileControl(index));
        if (entry.visible)
            lines += "MRU" + std::to_string(index) + "=" + entry.caption + CRLF;
    }
    return lines;
}
} // namespace

bool ReadConfigurationFile(const std::filesystem::path& path, Settings& settings, Controls& controls)
{
    if (FileMissing(path))
        WriteConfigurationFile(path, settings, controls);
    const bool transparencyBefore = controls.checked(ControlId::TransparencyBox);
    settings.installedPatches = {};
    for (const std::string& line : FileLines(path))
        ApplyLine(line, settings, controls);
    return controls.checked(ControlId::TransparencyBox) != transparencyBefore;
}

void WriteConfigurationFile(const std::filesystem::path& path, const Settings& settings, const Controls& controls)
{
    std::string text = "nConvert=" + controls.caption(ControlId::ConverterPath) + CRLF;
    text += "Language=" + settings.language + CRLF;
    for (const FlagKey& flag : kFlagKeys)
        text += std::string(flag.key) + "=" + TrueFalse(controls.checked(flag.control)) + CRLF;
    for (const ChannelKey& channel : kChannelKeys)
        text += std::string(channel.key) + "=" + TrueFalse(controls.checked(channel.control)) + CRLF;
    text += RecentFileLines(controls);
    text += InstalledPatchLines(settings, controls);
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

void AppendRecentFiles(const std::filesystem::path& path, const Settings& settings, const Controls& controls)
{
    // The file is read and written whole in one encoding: lines in two
    // encodings would make the reader take all of them in the wrong one.
    std::string text;
    for (const std::string& line : FileLines(path))
        if (!IsInstalledLine(line))
            text += line + CRLF;
    text += RecentFileLines(controls) + InstalledPatchLines(settings, controls);
    static_cast<void>(WriteFileSafely(path, Utf8ToSystemText(text)));
}

} // namespace pictavo
