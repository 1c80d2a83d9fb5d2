/*
 * Writes one extension's association as keys and values in an AssociationStore. The caller fills
 * the public text fields first and then calls createAssociation, which points the extension key at
 * the file-type key and puts the open command and the icon below that one. The store's writing
 * calls return nothing, so the result tells only whether the two required names were there.
 */
#include "shell/fileassociation.h"

// std
#include <algorithm>
#include <cctype>

#include "foundations/pathtext.h"

namespace pictavo {

namespace {
// An icon index: optional minus sign, then decimal digits only.
bool IsIconIndex(const std::string& text)
{
    // "3" and "-101" count as an index; a lone "-" leaves no digits and does not.
    const std::string_view digits = !text.empty() && text.front() == '-' ? std::string_view(text).substr(1) : text;
    return !digits.empty()
        && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool IsNewFileKind(const std::string& kind)
{
    return kind == "Command" || kind == "NullFile" || kind == "FileName";
}
} // namespace

FileAssociation::FileAssociation(AssociationStore& store, std::filesystem::path programPath)
    : store_(store), programPath_(std::move(programPath))
{
}

int FileAssociation::createAssociation()
{
    if (strAppID.empty() || strExt.empty())
        return 1;
    store_.createKey(strExt);
    store_.setValue(strExt, "", strAppID);
    writeNewFileEntry();
    store_.createKey(strAppID);
    if (!strFileType.empty())
        store_.setValue(strAppID, "", strFileType);
    createContextMenuItem("open", strOpenCommand);
    if (!strExePath.empty() || !strIcon.empty())
        writeIcon();
    return 0;
}

void FileAssociation::createContextMenuItem(const std::string& verb, const std::string& command)
{
    const std::string key = strAppID + "\\shell\\" + verb + "\\command";
    store_.createKey(key);
    store_.setValue(key, "", command);
}

void FileAssociation::writeNewFileEntry()
{
    if (!IsNewFileKind(strNewFileType))
        return;
    const std::string key = strExt + "\\ShellNew";
    store_.createKey(key);
    // This empties the public field itself, so an earlier command is gone after the call too.
    if (strNewFileType == "NullFile")
        strNewFileCommand.clear();
    // The kind serves as the name of the value, not as its data.
    store_.setValue(key, strNewFileType, strNewFileCommand);
}

void FileAssociation::writeIcon()
{
    const std::string key = strAppID + "\\DefaultIcon";
    store_.createKey(key);
    store_.setValue(key, "", iconValue());
}

std::string FileAssociation::iconValue() const
{
    // createAssociation gets here only with an icon or a program path set, so strExePath is not
    // empty in this case.
    if (strIcon.empty())
        return strExePath;
    if (IsIconIndex(strIcon))
        return PathText(programPath_) + "," + strIcon;
    return strIcon;
}

} // namespace pictavo
