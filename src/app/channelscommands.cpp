#include "app/channelscommands.h"

#include "app/configuration.h"
#include "app/exportcommands.h"
#include "app/filemenu.h"
#include "app/picturesloader.h"

namespace pictavo {

namespace {
const char* const kBoxes[] = { "Form3.Check1", "Form3.Check2", "Form3.Check3", "Form3.Check4", "Form3.Check5" };
const char* const kRemember = "Form3.Check5";

ChannelFlags FlagsFromBoxes(const Controls& controls)
{
    return ChannelFlags { controls.checked("Form3.Check1"), controls.checked("Form3.Check2"),
        controls.checked("Form3.Check3"), controls.checked("Form3.Check4") };
}

CommandResult LoadChannels(Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { { "Graphic files (*.bmp;*.gif;*.jpg;*.png)", "*.bmp;*.gif;*.jpg;*.png" } };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    if (!IsOutsidePictureEnding(LowerCaseEnding(answer.path)))
        return CommandResult::stopped();
    return PicturesLoader(program, answer.path);
}
} // namespace

void OpenChannelsDialog(Program& program)
{
    ReadConfiguration(program);
    program.controls.setChecked(kRemember, false);
    program.notify(Change::Controls);
}

CommandResult ChannelsOK(Program& program, ChannelsMode mode)
{
    program.settings.channels = FlagsFromBoxes(program.controls);
    if (program.controls.checked(kRemember))
        WriteConfiguration(program);
    CommandResult result = mode == ChannelsMode::Save ? SaveAsBMP(program, "channels", true) : LoadChannels(program);
    program.settings.channels = ChannelFlags {};
    CloseChannelsDialog(program);
    return result;
}

void CloseChannelsDialog(Program& program)
{
    const Controls builtIn;
    for (const char* box : kBoxes)
        program.controls[box] = builtIn.get(box);
    program.notify(Change::Controls);
}

} // namespace pictavo
