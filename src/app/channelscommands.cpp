/*
 * Runs the Channels dialog on the shared control states: opening fills the boxes from the presets,
 * OK turns them into working flags for one save or load, and closing puts the boxes back to their
 * built-in state. The working flags live in the program's settings, so they are set before the
 * save or load and cleared after it.
 */
#include "app/channelscommands.h"

#include "app/configuration.h"
#include "app/exportcommands.h"
#include "app/filemenu.h"
#include "app/pictureendings.h"
#include "app/picturesloader.h"

namespace pictavo {

namespace {
constexpr ControlId kBoxes[] = { ControlId::ChannelRed, ControlId::ChannelGreen, ControlId::ChannelBlue,
    ControlId::ChannelAlpha, ControlId::ChannelsRemember };
constexpr ControlId kRemember = ControlId::ChannelsRemember;

// The values are matched to the fields by position, so red, green, blue, alpha must stay in the
// order of ChannelFlags.
ChannelFlags FlagsFromBoxes(const Controls& controls)
{
    return ChannelFlags { controls.checked(ControlId::ChannelRed), controls.checked(ControlId::ChannelGreen),
        controls.checked(ControlId::ChannelBlue), controls.checked(ControlId::ChannelAlpha) };
}

CommandResult LoadChannels(Program& program)
{
    FileDialogRequest request;
    request.title = program.openDialogTitle();
    request.filters = { program.fileFilter("str_FltPic", "*.bmp;*.gif;*.jpg;*.png") };
    const ExistingFileAnswer answer = program.askForExistingFile(request);
    if (!answer.chosen())
        return CommandResult::of(answer.outcome);
    // The filter does not bind the name that comes back, so the kind is checked again; a GPF or
    // fullflash file stops here.
    if (PictureKindOf(answer.path, EndingUse::FileOpen) != PictureFileKind::Outside)
        return CommandResult::stopped();
    return PicturesLoader(program, answer.path);
}
} // namespace

void OpenChannelsDialog(Program& program)
{
    ReadConfiguration(program);
    const ChannelFlags& presets = program.settings.channelPresets;
    Controls& controls = program.controls;
    controls.setChecked(ControlId::ChannelRed, presets.red);
    controls.setChecked(ControlId::ChannelGreen, presets.green);
    controls.setChecked(ControlId::ChannelBlue, presets.blue);
    controls.setChecked(ControlId::ChannelAlpha, presets.alpha);
    controls.setChecked(kRemember, false);
    program.notify(Change::Controls);
}

CommandResult ChannelsOK(Program& program, ChannelsMode mode)
{
    program.settings.channels = FlagsFromBoxes(program.controls);
    // The presets are stored before the save or load runs, so they stay remembered even if that is
    // cancelled or stopped.
    if (program.controls.checked(kRemember)) {
        program.settings.channelPresets = program.settings.channels;
        WriteConfiguration(program);
    }
    CommandResult result = mode == ChannelsMode::Save ? SaveAsBMP(program, "channels", true) : LoadChannels(program);
    // The result is held back so that this reset follows every outcome; flags left set would
    // narrow later saves and loads to the same channels.
    program.settings.channels = ChannelFlags {};
    CloseChannelsDialog(program);
    return result;
}

void CloseChannelsDialog(Program& program)
{
    // A freshly built Controls serves as the source of the default states, so each box gets its
    // whole state back and not just its tick.
    const Controls builtIn;
    for (const ControlId box : kBoxes)
        program.controls[box] = builtIn.get(box);
    program.notify(Change::Controls);
}

} // namespace pictavo
