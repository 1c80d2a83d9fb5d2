/*
 * Serves registry-style keys from the user's desktop files. ParseKey turns a key into a kind and a
 * name, and each public call then reads or rewrites the file behind that kind; nothing is cached,
 * so a read sees what the last write left on disk. The mime package ties extensions to file types,
 * a desktop entry holds the command and icon of a type, and mimeapps.list ties the type to that
 * entry. The command must be set before the icon, and announceChanges belongs after the last
 * write.
 */
#ifndef _WIN32

#include "shell/xdgassociationstore.h"

// Qt
#include <QDir>
#include <QStandardPaths>

// std
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundations/bytesource.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "foundations/processstart.h"
#include "shell/keyfile.h"

namespace pictavo {

namespace {
// Part of the package's file name and of the desktop ids. With another value, files written
// earlier would no longer be found as this program's own.
constexpr std::string_view kVendor = "pictavo";
constexpr std::string_view kApplicationName = "Pictavo";
constexpr std::string_view kMimePrefix = "application/x-";
constexpr std::string_view kDefaultsGroup = "Default Applications";

// Unmapped is the default of KeyPath, so a key that ParseKey does not know reads as missing and is
// ignored when set.
enum class KeyKind { Extension, FileType, Icon, OpenCommand, Unmapped };

struct KeyPath {
    KeyKind kind = KeyKind::Unmapped;
    std::string name; // the extension with its dot, or the file-type name
};

// A name that is safe as part of a file name and a mime type.
bool IsPlainName(std::string_view name)
{
    // Slash, semicolon, equals sign, blanks and non-ASCII bytes are all outside the set, so a name
    // can neither lead to another folder nor split a line of mimeapps.list. Refusing a leading dot
    // also rules out "..".
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-' || c == '+';
    });
}

// Splits at each backslash and keeps empty parts. The result holds at least one part, even for an
// empty key, which ParseKey relies on when it takes the front.
std::vector<std::string> KeyParts(const std::string& key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t separator = key.find('\\', start);
        // Without a further separator the count is far larger than what is left, and substr then
        // takes the rest of the key.
        parts.push_back(key.substr(start, separator - start));
        if (separator == std::string::npos)
            return parts;
        start = separator + 1;
    }
}

// Matches the whole key with regard to case: ".gpf" gives Extension with ".gpf", and
// "gpffile\shell\open\command" gives OpenCommand with "gpffile". A subkey of an extension, such as
// ".gpf\x", fails the plain-name test by its leading dot and stays Unmapped.
KeyPath ParseKey(const std::string& key)
{
    const std::vector<std::string> parts = KeyParts(key);
    const std::string& first = parts.front();
    if (parts.size() == 1 && first.size() > 1 && first.front() == '.' && IsPlainName(first.substr(1)))
        return { KeyKind::Extension, first };
    if (!IsPlainName(first))
        return {};
    if (parts.size() == 1)
        return { KeyKind::FileType, first };
    if (parts.size() == 2 && parts[1] == "DefaultIcon")
        return { KeyKind::Icon, first };
    if (parts.size() == 4 && parts[1] == "shell" && parts[2] == "open" && parts[3] == "command")
        return { KeyKind::OpenCommand, first };
    return {};
}

std::string MimeTypeOf(const std::string& fileType)
{
    return std::string(kMimePrefix) + fileType;
}

std::string DesktopIdOf(const std::string& fileType)
{
    return std::string(kVendor) + "-" + fileType + ".desktop";
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Glob patterns match file names without regard to case.
bool IsGlobOf(const std::string& glob, const std::string& extension)
{
    // The size test comes first because it keeps front() off an empty glob and std::equal within
    // the glob's end. For ".gpf" the glob "*.GPF" has 5 characters and matches, while "*.gpf2" has
    // 6 and does not.
    return glob.size() == extension.size() + 1 && glob.front() == '*'
        && std::equal(extension.begin(), extension.end(), glob.begin() + 1,
            [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

// nullopt when the file cannot be read (missing, a folder, refused).
std::optional<std::string> ReadText(const std::filesystem::path& path)
{
    const std::optional<ByteSource> file = ByteSource::openFile(path);
    if (!file)
        return std::nullopt;
    return file->read(0, file->size());
}

// A symbolic link here is the user's own managed dotfile, not one planted in
// an output folder: it keeps pointing to its target, which receives the
// content.
bool ReplaceFile(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        // canonical fails for a link whose target does not exist; the link's own path is then the
        // one written.
        if (!error)
            target = resolved;
    }
    // The folders may not exist yet for a new user. An error here is not looked at, as the result
    // of the write decides.
    std::filesystem::create_directories(target.parent_path(), error);
    return WriteFileSafely(target, content) == WriteStatus::Written;
}

// The desktop ids of a "type=a.desktop;b.desktop;" value, in order.
std::vector<std::string> DesktopIds(const std::string& value)
{
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The bound includes value.size(), where substr still gives an empty string. For "a.desktop;"
    // the second round starts at 10, finds an empty id, drops it and ends the loop.
    while (start <= value.size()) {
        const std::size_t separator = std::min(value.find(';', start), value.size());
        std::string id = value.substr(start, separator - start);
        // For an id of blanks only, this clears the string, and the next line then erases from 0
        // on an empty string, which is allowed.
        id.erase(0, id.find_first_not_of(" \t"));
        id.erase(id.find_last_not_of(" \t") + 1);
        if (!id.empty())
            ids.push_back(std::move(id));
        start = separator + 1;
    }
    return ids;
}

// A desktop id names a file directly inside an applications folder.
bool IsDesktopId(const std::string& id)
{
    const std::string_view suffix = ".desktop";
    // The ids come from a file that the user and other programs may edit, so one with a slash is
    // refused before it is joined to a folder. The bare name ".desktop" is refused as well.
    return id.size() > suffix.size() && id.front() != '.' && id.find('/') == std::string::npos && id.ends_with(suffix);
}

std::filesystem::path EnvironmentFolder(const char* variable, const std::filesystem::path& fallback)
{
    const char* value = std::getenv(variable);
    if (value == nullptr)
        return fallback;
    const std::filesystem::path folder = TextPath(value);
    return folder.is_absolute() ? folder : fallback;
}

// Keeps the order of the variable, since defaultHandler takes the first folder that has the entry.
// Relative parts are dropped one by one: "/a:b:/c" gives "/a" and "/c". The fallback applies only
// when no absolute folder remains.
std::vector<std::filesystem::path> EnvironmentFolders(
    const char* variable, const std::vector<std::filesystem::path>& fallback)
{
    const char* value = std::getenv(variable);
    std::vector<std::filesystem::path> folders;
    const std::string text = value == nullptr ? std::string() : std::string(value);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t separator = std::min(text.find(':', start), text.size());
        const std::filesystem::path folder = TextPath(text.substr(start, separator - start));
        if (folder.is_absolute())
            folders.push_back(folder);
        start = separator + 1;
    }
    return folders.empty() ? fallback : folders;
}

// A desktop entry's field that is left out reads as no value.
std::optional<std::string> Present(std::string field)
{
    if (field.empty())
        return std::nullopt;
    return field;
}

// Finds the entry of the mime type or appends an empty one. The reference points into the vector,
// so it must be used before the vector grows again.
MimeTypeEntry& EntryFor(std::vector<MimeTypeEntry>& entries, const std::string& mimeType)
{
    const auto found = std::find_if(
        entries.begin(), entries.end(), [&](const MimeTypeEntry& entry) { return entry.type == mimeType; });
    if (found != entries.end())
        return *found;
    return entries.emplace_back(MimeTypeEntry { mimeType, {}, {} });
}

// Returns quietly when the folder does not exist, as before the first write, or when the tool is
// not on the search path.
void RefreshDatabase(const char* tool, const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty())
        return;
    // The database is only a cache of the files already written; a tool that
    // fails leaves the association in place for the next refresh.
    static_cast<void>(RunAndWait({ program.toStdString(), PathText(folder) }));
}
} // namespace

// Reads the environment at each call, but a store keeps the folders it was constructed with, so a
// later change of the variables reaches new stores only.
XdgFolders UserXdgFolders()
{
    const std::filesystem::path home = TextPath(QDir::homePath().toStdString());
    XdgFolders folders;
    folders.dataHome = EnvironmentFolder("XDG_DATA_HOME", home / ".local" / "share");
    folders.configHome = EnvironmentFolder("XDG_CONFIG_HOME", home / ".config");
    folders.dataDirs = EnvironmentFolders("XDG_DATA_DIRS", { "/usr/local/share", "/usr/share" });
    return folders;
}

std::unique_ptr<AssociationStore> PlatformAssociationStore()
{
    return std::make_unique<XdgAssociationStore>(UserXdgFolders());
}

XdgAssociationStore::XdgAssociationStore(XdgFolders folders) : folders_(std::move(folders))
{
}

std::filesystem::path XdgAssociationStore::packagePath() const
{
    return folders_.dataHome / "mime" / "packages" / (std::string(kVendor) + ".xml");
}

std::filesystem::path XdgAssociationStore::desktopEntryPath(const std::string& fileType) const
{
    return folders_.dataHome / "applications" / DesktopIdOf(fileType);
}

std::filesystem::path XdgAssociationStore::mimeappsPath() const
{
    return folders_.configHome / "mimeapps.list";
}

// A key counts as present when the data behind it is there. For the icon the desktop entry file is
// enough, even without an Icon line, so openKey can succeed where readValue finds nothing.
bool XdgAssociationStore::openKey(const std::string& key)
{
    const KeyPath path = ParseKey(key);
    switch (path.kind) {
    case KeyKind::Extension:
        return fileTypeOfExtension(path.name).has_value();
    case KeyKind::FileType:
        return fileTypeComment(path.name).has_value();
    case KeyKind::Icon:
        return !FileMissing(desktopEntryPath(path.name));
    case KeyKind::OpenCommand:
        return defaultHandler(path.name).has_value();
    case KeyKind::Unmapped:
        return false;
    }
    return false;
}

// Only the default value, with an empty name, exists here. Every miss gives kValueNotFound, so a
// file that cannot be read looks the same as one without the value.
ValueRead XdgAssociationStore::readValue(const std::string& key, const std::string& name)
{
    std::optional<std::string> data = name.empty() ? readDefaultValue(key) : std::nullopt;
    if (!data)
        return { std::nullopt, kValueNotFound };
    return { std::move(data), 0 };
}

std::optional<std::string> XdgAssociationStore::readDefaultValue(const std::string& key)
{
    const KeyPath path = ParseKey(key);
    switch (path.kind) {
    case KeyKind::Extension:
        return fileTypeOfExtension(path.name);
    case KeyKind::FileType:
        return fileTypeComment(path.name);
    case KeyKind::Icon:
        // The icon is read from this program's own entry, while the command below comes from
        // whichever entry is the default. The two may therefore belong to different programs.
        return Present(ownDesktopEntry(path.name).icon);
    case KeyKind::OpenCommand: {
        const std::optional<std::filesystem::path> handler = defaultHandler(path.name);
        if (!handler)
            return std::nullopt;
        return Present(ReadDesktopEntry(ReadText(*handler).value_or("")).exec);
    }
    case KeyKind::Unmapped:
        return std::nullopt;
    }
    return std::nullopt;
}

// Keys exist here as soon as they hold a value.
void XdgAssociationStore::createKey(const std::string&)
{
}

// Failures are not reported: a refused text, an unmapped key or a failed write leaves the caller
// to find out by reading back.
void XdgAssociationStore::setValue(const std::string& key, const std::string& name, const std::string& data)
{
    const KeyPath path = ParseKey(key);
    if (!name.empty() || !IsStorableText(data))
        return;
    switch (path.kind) {
    case KeyKind::Extension:
        // The data becomes a file-type name inside a mime type, so it must pass the test that
        // ParseKey and fileTypeOfExtension apply to such names.
        if (IsPlainName(data))
            pointExtensionTo(path.name, data);
        return;
    case KeyKind::FileType:
        describeFileType(path.name, data);
        return;
    case KeyKind::Icon: {
        // A desktop entry is only valid with its Exec line; the icon waits
        // for the command.
        DesktopEntry entry = ownDesktopEntry(path.name);
        entry.icon = data;
        if (!entry.exec.empty())
            static_cast<void>(writeDesktopEntry(path.name, std::move(entry)));
        return;
    }
    case KeyKind::OpenCommand: {
        // Starts from the entry on disk so that a new command keeps the icon set earlier.
        DesktopEntry entry = ownDesktopEntry(path.name);
        entry.exec = data;
        // The order matters: mimeapps.list is changed only once the entry it will name has been
        // written.
        if (writeDesktopEntry(path.name, std::move(entry)))
            setDefaultApplication(path.name);
        return;
    }
    case KeyKind::Unmapped:
        return;
    }
}

void XdgAssociationStore::announceChanges()
{
    // The tool takes the mime folder itself, the parent of the packages folder, and writes its
    // databases there.
    RefreshDatabase("update-mime-database", folders_.dataHome / "mime");
    RefreshDatabase("update-desktop-database", folders_.dataHome / "applications");
}

// A package that cannot be read is our own file gone bad; it is written
// anew from what is set next.
std::vector<MimeTypeEntry> XdgAssociationStore::readPackage() const
{
    const std::optional<std::string> text = ReadText(packagePath());
    if (!text)
        return {};
    return ReadMimePackage(*text).value_or(std::vector<MimeTypeEntry> {});
}

// Replaces the whole package, so the entries passed must include those to be kept. Callers change
// the list from readPackage and hand it back.
void XdgAssociationStore::writePackage(const std::vector<MimeTypeEntry>& entries) const
{
    ReplaceFile(packagePath(), MimePackageText(entries));
}

// Looks only into this program's own package; an extension known to the system's packages alone
// gives nullopt. With the type "application/x-gpffile" and the glob "*.gpf", the extension ".gpf"
// gives "gpffile". The first matching entry wins.
std::optional<std::string> XdgAssociationStore::fileTypeOfExtension(const std::string& extension) const
{
    for (const MimeTypeEntry& entry : readPackage()) {
        // The prefix test must come first, since substr throws when the type is shorter than the
        // prefix.
        const bool ours = entry.type.starts_with(kMimePrefix) && IsPlainName(entry.type.substr(kMimePrefix.size()));
        const bool matches = std::any_of(
            entry.globs.begin(), entry.globs.end(), [&](const std::string& glob) { return IsGlobOf(glob, extension); });
        if (ours && matches)
            return entry.type.substr(kMimePrefix.size());
    }
    return std::nullopt;
}

// An entry without a description gives an empty string, not nullopt. A type that so far only has
// an extension therefore already counts as an existing key.
std::optional<std::string> XdgAssociationStore::fileTypeComment(const std::string& fileType) const
{
    const std::string mimeType = MimeTypeOf(fileType);
    for (const MimeTypeEntry& entry : readPackage())
        if (entry.type == mimeType)
            return entry.comment;
    return std::nullopt;
}

// The first entry named by the user's default applications of the file
// type's mime type that is installed, in the user's folder or the system's.
std::optional<std::filesystem::path> XdgAssociationStore::defaultHandler(const std::string& fileType) const
{
    const std::optional<std::string> mimeapps = ReadText(mimeappsPath());
    const std::optional<std::string> value = KeyFileValue(mimeapps.value_or(""), kDefaultsGroup, MimeTypeOf(fileType));
    if (!value)
        return std::nullopt;
    std::vector<std::filesystem::path> folders = { folders_.dataHome };
    folders.insert(folders.end(), folders_.dataDirs.begin(), folders_.dataDirs.end());
    // The order of the ids outranks that of the folders: the first id is sought in every folder,
    // the user's first, before the second id is tried.
    for (const std::string& id : DesktopIds(*value)) {
        if (!IsDesktopId(id))
            continue;
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path candidate = folder / "applications" / TextPath(id);
            if (!FileMissing(candidate))
                return candidate;
        }
    }
    return std::nullopt;
}

void XdgAssociationStore::pointExtensionTo(const std::string& extension, const std::string& fileType) const
{
    std::vector<MimeTypeEntry> entries = readPackage();
    // The extension is taken from every type before it is added to one, so it selects a single
    // type and setting it twice leaves one glob. A type that loses its last glob keeps its entry
    // and description.
    for (MimeTypeEntry& entry : entries)
        std::erase_if(entry.globs, [&](const std::string& glob) { return IsGlobOf(glob, extension); });
    EntryFor(entries, MimeTypeOf(fileType)).globs.push_back("*" + extension);
    writePackage(entries);
}

void XdgAssociationStore::describeFileType(const std::string& fileType, const std::string& description) const
{
    std::vector<MimeTypeEntry> entries = readPackage();
    // Creates the type when it is missing, so description and extension can be set in either
    // order.
    EntryFor(entries, MimeTypeOf(fileType)).comment = description;
    writePackage(entries);
}

DesktopEntry XdgAssociationStore::ownDesktopEntry(const std::string& fileType) const
{
    return ReadDesktopEntry(ReadText(desktopEntryPath(fileType)).value_or(""));
}

bool XdgAssociationStore::writeDesktopEntry(const std::string& fileType, DesktopEntry entry) const
{
    // Name and mime type are set on every write, whatever the file held, so callers only fill in
    // command and icon.
    entry.name = kApplicationName;
    entry.mimeType = MimeTypeOf(fileType) + ";";
    const std::optional<std::string> text = DesktopEntryText(entry);
    return text && ReplaceFile(desktopEntryPath(fileType), *text);
}

// Other lines of the user's mimeapps.list stay as they are; one that exists
// but cannot be read is left alone rather than replaced by a file that lacks
// its lines.
void XdgAssociationStore::setDefaultApplication(const std::string& fileType) const
{
    const std::filesystem::path path = mimeappsPath();
    const std::optional<std::string> existing = ReadText(path);
    std::error_code error;
    if (!existing && std::filesystem::exists(path, error))
        return;
    // For "gpffile" the line becomes "application/x-gpffile=pictavo-gpffile.desktop;". It replaces
    // the type's whole list, so handlers named there before are dropped.
    const std::string content
        = WithKeyFileValue(existing.value_or(""), kDefaultsGroup, MimeTypeOf(fileType), DesktopIdOf(fileType) + ";");
    ReplaceFile(path, content);
}

} // namespace pictavo

#endif
