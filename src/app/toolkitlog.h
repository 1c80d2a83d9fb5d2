#pragma once
// Qt's own log lines (a decoder's note on a corrupt JPEG, a refused
// allocation) are for developers, not for the person using the program.

namespace pictavo {

// The environment variable that lets Qt's log lines through again.
inline constexpr const char* kToolkitLogVariable = "PICTAVO_QT_LOG";

// From now on Qt's log lines are dropped, unless kToolkitLogVariable is set;
// a fatal one still reaches the error stream before Qt ends the program.
void QuietToolkitLog();

} // namespace pictavo
