/*
 * Works out where the configuration and language files stand, and loads the language the settings
 * name. DefaultProgramPaths takes the folders of CommandLineProgramPaths and puts a configuration
 * folder before them. The order of languageFolders decides which copy of a language file is used,
 * as FolderHolding stops at the first match. ReadLanguage finds its file through that search and
 * then fills the catalogue and the controls.
 */
#include "app/programpaths.h"

// Qt
#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

// std
#include <system_error>

#include "app/languagecaptions.h"
#include "foundations/fileinfo.h"
#include "foundations/filewriter.h"
#include "foundations/outputfolder.h"
#include "foundations/pathtext.h"
#include "foundations/programfolder.h"

namespace pictavo {

namespace {
// Finds out by writing an empty file and removing it again, which tests the actual write instead
// of judging by permission bits.
bool IsWritableFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path probe = folder / ".pictavo-write-probe";
    if (WriteFileSafely(probe, {}) != WriteStatus::Written)
        return false;
    RemoveFile(probe);
    return true;
}

std::filesystem::path UserConfigFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    std::filesystem::path folder = TextPath(QFile::encodeName(location).toStdString());
    std::error_code error;
    // A failure to create the folder is not reported here; the path is returned all the same, so a
    // caller cannot take its existence for granted.
    std::filesystem::create_directories(folder, error);
    return folder;
}
} // namespace

std::filesystem::path ProgramFolder()
{
    const std::filesystem::path folder = RunningProgramFolder();
    // Qt's form of the name serves only as the fallback when RunningProgramFolder gives an empty
    // path.
    return folder.empty() ? TextPath(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) : folder;
}

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder)
{
    // For /opt/x/bin this gives /opt/x/share/pictavo. The folder must come without a trailing
    // slash, as parent_path would then only strip the slash.
    return programFolder.parent_path() / "share" / "pictavo";
}

ProgramPaths CommandLineProgramPaths(const std::filesystem::path& programFolder)
{
    ProgramPaths paths;
    paths.programFolder = programFolder;
    paths.languageFolders = { programFolder, InstalledDataFolder(programFolder) };
    return paths;
}

ProgramPaths DefaultProgramPaths(const std::filesystem::path& programFolder)
{
    ProgramPaths paths = CommandLineProgramPaths(programFolder);
    // An installed program keeps the user's settings out of the shared program
    // folder even when that folder happens to be writable (as for root).
    const bool installed = std::filesystem::is_directory(InstalledDataFolder(programFolder));
    // The order of the test matters: for an installed program the write probe is not run at all.
    const std::filesystem::path configFolder
        = !installed && IsWritableFolder(programFolder) ? programFolder : UserConfigFolder();
    paths.configFile = configFolder / "Pictavo.ini";
    // Put first, so a language file in the configuration folder wins over one of the same name
    // beside the program. When both are the same folder it is listed twice, which does not change
    // the result of the search.
    paths.languageFolders.insert(paths.languageFolders.begin(), configFolder);
    return paths;
}

std::optional<std::filesystem::path> FolderHolding(const ProgramPaths& paths, const std::string& name)
{
    for (const std::filesystem::path& folder : paths.languageFolders)
        if (!FileMissing(folder / TextPath(name)))
            return folder;
    return std::nullopt;
}

std::optional<std::filesystem::path> LanguageFileFolder(const Program& program)
{
    // The name from the settings becomes part of a path, so anything but a plain file name is
    // treated as having no language file.
    if (!IsPlainFileName(program.settings.language))
        return std::nullopt;
    return FolderHolding(program.paths, program.settings.language + ".lng");
}

bool ReadLanguage(Program& program)
{
    const std::optional<std::filesystem::path> folder = LanguageFileFolder(program);
    if (!folder)
        return false;
    ReadLanguageFile(*folder, program.settings.language, program.catalogue, program.controls);
    // Sent after the texts are in place, so that a redraw picks up the new captions.
    program.notify(Change::Controls);
    return true;
}

} // namespace pictavo
