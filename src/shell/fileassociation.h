#pragma once
// One extension and the file type it opens as: FileAssociation writes the
// keys that tie them to a program.

// std
#include <filesystem>
#include <string>

#include "shell/associationstore.h"

namespace pictavo {

class FileAssociation {
public:
    // programPath: the program the association names; a number alone in
    // strIcon picks an icon inside that program's file.
    FileAssociation(AssociationStore& store, std::filesystem::path programPath);

    std::string strExt; // the extension key, with its dot
    std::string strAppID; // the file-type key the extension points to
    std::string strFileType; // description of the file type
    std::string strExePath; // full path of the program file
    std::string strIcon; // icon reference
    std::string strNewFileType; // "Command", "NullFile" or "FileName"
    std::string strNewFileCommand; // data of the new-file entry
    std::string strOpenCommand; // command of the "open" verb

    // Writes the extension key, the new-file entry, the file-type key, the
    // "open" verb and the icon. 1 when strAppID or strExt is empty (nothing is
    // written), else 0.
    int createAssociation();
    // strAppID\shell\<verb>\command with command as its default value.
    void createContextMenuItem(const std::string& verb, const std::string& command);

private:
    void writeNewFileEntry();
    void writeIcon();
    [[nodiscard]] std::string iconValue() const;

    AssociationStore& store_;
    std::filesystem::path programPath_;
};

} // namespace pictavo
