#pragma once
// The Channels dialog's commands without its window: save or load only the
// chosen colour channels of the shown picture.

#include "app/commandresult.h"
#include "app/program.h"

namespace pictavo {

enum class ChannelsMode { Save, Load };

// Menus Save channels and Load channels: re-reads the configuration (which
// sets the boxes from the remembered channels); Remember starts unchecked.
void OpenChannelsDialog(Program& program);

// OK: takes the channel flags from the boxes, remembers them when asked,
// saves the picture as BMP or loads a picture file, then clears the flags.
CommandResult ChannelsOK(Program& program, ChannelsMode mode);

// Closing discards the dialog; the next opening refills it from the file.
void CloseChannelsDialog(Program& program);

} // namespace pictavo
