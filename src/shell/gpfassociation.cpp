#include "shell/gpfassociation.h"

#include "foundations/pathtext.h"
#include "shell/fileassociation.h"

#ifndef _WIN32
#include "shell/desktopentry.h"
#endif

namespace pictavo {

namespace {
std::string NativePathText(const std::filesystem::path& path)
{
    return PathText(std::filesystem::path(path).make_preferred());
}
} // namespace

#ifdef _WIN32
// The path is quoted so that a folder with blanks in its name can never be
// read as a shorter program path followed by arguments.
std::string ExpectedOpenCommand(const std::filesystem::path& programPath)
{
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + string&& for an
    // overlapping copy and fails the -Werror build.
    std::string command = "\"";
    command += NativePathText(programPath);
    command += "\" \"%1\"";
    return command;
}

std::string ProgramIconReference(const std::filesystem::path& programPath)
{
    return NativePathText(programPath) + ",0";
}
#else
std::string ExpectedOpenCommand(const std::filesystem::path& programPath)
{
    return QuoteExecArgument(NativePathText(programPath)) + " %f";
}

std::string ProgramIconReference(const std::filesystem::path&)
{
    return "pictavo";
}
#endif

void RegisterExtension(AssociationStore& store, const std::string& extension, const std::string& description,
    const std::filesystem::path& programPath)
{
    const std::string command = ExpectedOpenCommand(programPath);
    FileAssociation association(store, std::filesystem::path(programPath).make_preferred());
    association.strExt = extension;
    association.strAppID = kGpfFileType;
    association.strFileType = description;
    association.strExePath = NativePathText(programPath);
    association.strIcon = ProgramIconReference(programPath);
    association.strNewFileType = "NullFile";
    association.strNewFileCommand.clear();
    association.strOpenCommand = command;
    association.createAssociation();
    association.createContextMenuItem("open", command);
}

void RegisterGpfFileTypes(AssociationStore& store, const std::filesystem::path& programPath)
{
    for (const char* extension : kGpfExtensions)
        RegisterExtension(store, extension, kGpfDescription, programPath);
    store.announceChanges();
}

} // namespace pictavo
