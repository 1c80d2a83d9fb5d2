/*
 * Prepares the program between its launch and the first showing of the window. The short
 * StartProgram finds the platform's association store and the window program's path, then hands
 * both to the longer one, which runs the steps on the shared Program. The order matters: the
 * clean-up of part files walks the recent files, so it comes after the configuration read.
 */
#include "app/startup.h"

// std
#include <memory>

#include "app/associationoffer.h"
#include "app/batchconversion.h"
#include "app/channelscommands.h"
#include "app/configuration.h"
#include "app/controls.h"
#include "app/settingscommands.h"
#include "foundations/filewriter.h"
#include "foundations/pathtext.h"
#include "foundations/tempfolder.h"

namespace pictavo {

void RemoveStaleTemporaryFiles(const Program& program)
{
    RemoveFoldersOfEndedProcesses(program.paths.temporary.base());
}

void RemoveStalePartFiles(const Program& program)
{
    // Entries count from 1, so kCount itself is still a valid index. An unset or empty entry has
    // no folder to look in and is passed over.
    for (int index = 1; index <= RecentFiles::kCount; ++index) {
        const std::optional<std::string>& entry = program.settings.recentFiles.entry(index);
        if (entry && !entry->empty())
            RemovePartsOfEndedProcesses(TextPath(*entry).parent_path());
    }
}

void StartProgram(Program& program, const std::vector<std::string>& arguments)
{
    // The store is owned here and lent by reference, so it lives until the whole start is done.
    const std::unique_ptr<AssociationStore> store = PlatformAssociationStore();
    StartProgram(program, arguments, *store, WindowProgramPath(program.paths.programFolder));
}

void StartProgram(Program& program, const std::vector<std::string>& arguments, AssociationStore& store,
    const std::filesystem::path& programPath)
{
    RemoveStaleTemporaryFiles(program);
    program.magnify = 1;
    ReadConfiguration(program);
    RemoveStalePartFiles(program);
    OfferFileAssociation(program, store, programPath);
    ConvertCommandLine(program, CommandLineText(arguments));
    // The dialogs were filled by the configuration read; they start afresh
    // when next opened.
    CloseSettingsDialog(program);
    CloseChannelsDialog(program);
}

} // namespace pictavo
