/*
 * Compares the registered open command of both GPF extensions with the one expected for this
 * program, and asks the person when either differs. The shorter offer function supplies the
 * platform's store and the window program's path; the longer one works on the store handed to it.
 */
#include "app/associationoffer.h"

// std
#include <array>
#include <string>

#include "settings/configfile.h"
#include "shell/associationlookup.h"
#include "shell/gpfassociation.h"

namespace pictavo {

std::filesystem::path WindowProgramPath(const std::filesystem::path& programFolder)
{
#ifdef _WIN32
    return programFolder / "pictavo.exe";
#else
    return programFolder / "pictavo";
#endif
}

bool GpfFileTypesAssociated(Program& program, AssociationStore& store, const std::filesystem::path& programPath)
{
    static constexpr std::array<const char*, 2> kLookupOrder = { ".gpf2", ".gpf" };
    const std::string expected = ExpectedOpenCommand(programPath);
    bool associated = true;
    for (const char* extension : kLookupOrder) {
        const AssociationLookup lookup = LookUpAssociation(store, extension);
        if (lookup.readError)
            program.showMessage(std::to_string(*lookup.readError), {}, MessageTone::Notice);
        // The lookup above runs for both extensions even after a mismatch, so a read error on
        // either is shown.
        associated = associated && lookup.command == expected;
    }
    return associated;
}

void OfferFileAssociation(Program& program)
{
    const std::unique_ptr<AssociationStore> store = PlatformAssociationStore();
    OfferFileAssociation(program, *store, WindowProgramPath(program.paths.programFolder));
}

void OfferFileAssociation(Program& program, AssociationStore& store, const std::filesystem::path& programPath)
{
    // The setting is tested first: once the offer is off, no lookup runs and no read error is
    // shown.
    if (!program.settings.offerFileTypes || GpfFileTypesAssociated(program, store, programPath))
        return;
    const OfferAnswer answer = program.prompter.offer(
        Question::RegisterFileTypes, program.text("str_RegExt") + "?", program.text("str_DontAsk"));
    // The box counts apart from OK: ticked while declining it ends the offers, and ticked with OK
    // the types are still registered below.
    if (answer.dontAskAgain) {
        program.settings.offerFileTypes = false;
        if (program.paths.configFile)
            WriteOfferFileTypes(*program.paths.configFile, false);
    }
    if (answer.ok)
        RegisterGpfFileTypes(store, programPath);
}

} // namespace pictavo
