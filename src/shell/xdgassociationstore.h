#pragma once
// The association store of the freedesktop.org desktops, kept per user and
// never system-wide. The keys map onto the user's files:
// - ".ext" (default value: the file-type name T): the glob "*.ext" of the mime
//   type "application/x-T" in the package mime/packages/pictavo.xml;
// - "T" (default value: the description): that mime type's comment;
// - "T\shell\open\command" (default value: the command): the Exec line of the
//   desktop entry applications/pictavo-T.desktop, which mimeapps.list names as
//   the mime type's default application. Reading follows mimeapps.list to the
//   first installed entry it names, whichever program that is;
// - "T\DefaultIcon": the Icon line of that desktop entry, once it has its
//   command.
// Other keys (the new-file entry, further verbs) have no counterpart on these
// desktops and are left alone.

// std
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/associationstore.h"
#include "shell/desktopentry.h"
#include "shell/mimepackage.h"

namespace pictavo {

struct XdgFolders {
    std::filesystem::path dataHome; // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path configHome; // $XDG_CONFIG_HOME, else ~/.config
    std::vector<std::filesystem::path> dataDirs; // $XDG_DATA_DIRS, else /usr/local/share, /usr/share
};

// The folders the environment names now; relative paths in it are ignored, as
// the desktops ignore them.
[[nodiscard]] XdgFolders UserXdgFolders();

class XdgAssociationStore final : public AssociationStore {
public:
    explicit XdgAssociationStore(XdgFolders folders);

    [[nodiscard]] bool openKey(const std::string& key) override;
    [[nodiscard]] ValueRead readValue(const std::string& key, const std::string& name) override;
    void createKey(const std::string& key) override;
    void setValue(const std::string& key, const std::string& name, const std::string& data) override;
    // Rebuilds the user's mime and desktop databases with the tools of
    // shared-mime-info and desktop-file-utils, where they are installed.
    void announceChanges() override;

    [[nodiscard]] std::filesystem::path packagePath() const;
    [[nodiscard]] std::filesystem::path desktopEntryPath(const std::string& fileType) const;
    [[nodiscard]] std::filesystem::path mimeappsPath() const;

private:
    [[nodiscard]] std::optional<std::string> readDefaultValue(const std::string& key);
    [[nodiscard]] std::vector<MimeTypeEntry> readPackage() const;
    void writePackage(const std::vector<MimeTypeEntry>& entries) const;
    [[nodiscard]] std::optional<std::string> fileTypeOfExtension(const std::string& extension) const;
    [[nodiscard]] std::optional<std::string> fileTypeComment(const std::string& fileType) const;
    [[nodiscard]] std::optional<std::filesystem::path> defaultHandler(const std::string& fileType) const;
    void pointExtensionTo(const std::string& extension, const std::string& fileType) const;
    void describeFileType(const std::string& fileType, const std::string& description) const;
    [[nodiscard]] DesktopEntry ownDesktopEntry(const std::string& fileType) const;
    [[nodiscard]] bool writeDesktopEntry(const std::string& fileType, DesktopEntry entry) const;
    void setDefaultApplication(const std::string& fileType) const;

    XdgFolders folders_;
};

} // namespace pictavo
