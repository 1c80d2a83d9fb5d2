#include "app/startup.h"

#include "app/batchconversion.h"
#include "app/channelsdialog.h"
#include "app/configuration.h"
#include "app/settingsdialog.h"
#include "foundations/fsactions.h"

namespace pictavo {

namespace {
const char* const kStaleTemporaryFiles[] = {"PNGtemp.bmp", "PNGtemp.png", "PNGpatch.vkp"};

void OfferFileTypes(Program& program)
{
    (void)program;
}
} // namespace

void RemoveStaleTemporaryFiles(const Program& program)
{
    for (const char* name : kStaleTemporaryFiles) {
        const std::optional<std::filesystem::path> file = program.temporaryFile(name);
        if (file && !FileMissing(*file))
            RemoveFile(*file);
    }
}

void StartProgram(Program& program, const std::vector<std::string>& arguments)
{
    RemoveStaleTemporaryFiles(program);
    program.Magnify = 1;
    ReadConfiguration(program);
    OfferFileTypes(program);
    ConvertCommandLine(program, CommandLineText(arguments));
    CloseSettingsDialog(program);
    CloseChannelsDialog(program);
}

} // namespace pictavo
