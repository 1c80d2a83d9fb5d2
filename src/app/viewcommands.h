#pragma once
// The View menu and the transparency box: each changes how the picture is
// drawn and draws it again.

// std
#include <string>

#include "app/program.h"

namespace pictavo {

// What the renderer reads at every drawing.
struct ViewState {
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alphaView = false;
    bool transparency = true;
    int magnify = 1;
    // The window chooses the zoom that fits the picture into its place.
    bool fitToWindow = false;
};

[[nodiscard]] ViewState CurrentViewState(const Program& program);

// channelControl is ControlId::ViewRed, ControlId::ViewGreen or ControlId::ViewBlue.
void ToggleChannel(Program& program, ControlId channelControl);
void ToggleAlphaView(Program& program);
// factor 1..4 (mnu_View_X1 .. mnu_View_X4); ends Fit to window.
void SetZoom(Program& program, int factor);
// One zoom step in or out (step +1 or -1), staying within X1..X4.
void StepZoom(Program& program, int step);
// Fit to window (mnu_View_Fit) on or off; while it is on, none of X1..X4 is
// checked, and turning it off checks the zoom it had before.
void ToggleFitToWindow(Program& program);
// The person clicked TransCheck; checked is its new state.
void TransparencyClicked(Program& program, bool checked);

} // namespace pictavo
