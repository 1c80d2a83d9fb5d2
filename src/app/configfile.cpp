#include "app/configfile.h"

// std
#include <string>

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
    const char* control;
    bool Settings::*flag; // nullptr: only the control holds it
};

const FlagKey kFlagKeys[] = {
    { "Transparency", "Form2.Check1", nullptr },
    { "CompressGPF", "Form2.Check2", &Settings::cmpGPF },
    { "DefaultGPF2", "Form2.Check3", &Settings::defGPF2 },
    { "ZeroFilename", "Form2.Check4", &Settings::zeroPaddedNames },
    { "HEXFilename", "Form2.Check5", &Settings::hexNames },
};

struct ChannelKey {
    const char* key;
    const char* control;
};

// Remembered channels only preset the Channels dialog's boxes: the working
// flags would otherwise narrow every later save and load to those channels.
const ChannelKey kChannelKeys[] = {
    { "ChanR", "Form3.Check1" },
    { "ChanG", "Form3.Check2" },
    { "ChanB", "Form3.Check3" },
    { "ChanA", "Form3.Check4" },
};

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

void ApplyLine(const std::string& line, Settings& settings, Controls& controls)
{
    if (line.starts_with("nConvert")) {
        settings.nConvert = TextValue(line, "nConvert");
        controls.setCaption("Form2.Text1", settings.nConvert);
    }
    if (line.starts_with("Language")) {
        settings.language = TextValue(line, "Language");
        controls.setCaption("Form2.Text2", settings.language);
    }
    for (const FlagKey& flag : kFlagKeys) {
        if (!line.starts_with(flag.key))
            continue;
        const bool value = FlagValue(line);
        controls.setChecked(flag.control, value);
        if (flag.flag != nullptr)
            settings.*flag.flag = value;
        else
            controls.setChecked("TransCheck", value);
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
    const bool transparencyBefore = controls.checked("TransCheck");
    const std::optional<ByteSource> file = ByteSource::openFile(path);
    const Bytes bytes = file ? file->read(0, file->size()) : Bytes {};
    for (const std::string& line : TextFileLines(bytes))
        ApplyLine(line, settings, controls);
    return controls.checked("TransCheck") != transparencyBefore;
}

void WriteConfigurationFile(const std::filesystem::path& path, const Settings& settings, const Controls& controls)
{
    std::string text = "nConvert=" + controls.caption("Form2.Text1") + CRLF;
    text += "Language=" + settings.language + CRLF;
    for (const FlagKey& flag : kFlagKeys)
        text += std::string(flag.key) + "=" + TrueFalse(controls.checked(flag.control)) + CRLF;
    for (const ChannelKey& channel : kChannelKeys)
        text += std::string(channel.key) + "=" + TrueFalse(controls.checked(channel.control)) + CRLF;
    text += RecentFileLines(controls);
    // A failed write (a full disk, a folder turned read-only) keeps the old
    // settings; the program goes on with those it holds.
    static_cast<void>(WriteFileSafely(path, Utf8ToSystemText(text)));
}

void AppendRecentFiles(const std::filesystem::path& path, const Controls& controls)
{
    const std::optional<ByteSource> old = ByteSource::openFile(path);
    // The file is read and written whole in one encoding: lines in two
    // encodings would make the reader take all of them in the wrong one.
    const std::string before = old ? SystemTextToUtf8(old->read(0, old->size())) : std::string();
    static_cast<void>(WriteFileSafely(path, Utf8ToSystemText(before + RecentFileLines(controls))));
}

} // namespace pictavo
