#include "app/viewcommands.h"

// std
#include <algorithm>

#include "app/pictureview.h"

namespace pictavo {

namespace {
const char* const kChannelControls[] = { "mnu_View_R", "mnu_View_G", "mnu_View_B" };

std::string ZoomControl(int factor)
{
    return "mnu_View_X" + std::to_string(factor);
}

// factor 0: none.
void CheckZoom(Controls& controls, int factor)
{
    for (int other = 1; other <= 4; ++other)
        controls.setChecked(ZoomControl(other), other == factor);
}
} // namespace

ViewState CurrentViewState(const Program& program)
{
    const Controls& controls = program.controls;
    ViewState view;
    view.red = controls.checked("mnu_View_R");
    view.green = controls.checked("mnu_View_G");
    view.blue = controls.checked("mnu_View_B");
    view.alphaView = controls.checked("mnu_View_Alpha");
    view.transparency = controls.checked("TransCheck");
    view.magnify = program.magnify;
    view.fitToWindow = controls.checked("mnu_View_Fit");
    return view;
}

void ToggleChannel(Program& program, const std::string& channelControl)
{
    Controls& controls = program.controls;
    controls.setChecked(channelControl, !controls.checked(channelControl));
    controls.setChecked("mnu_View_Alpha", false);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void ToggleAlphaView(Program& program)
{
    Controls& controls = program.controls;
    // Turning the Alpha view on clears the colour channels, turning it off
    // brings all three back.
    const bool alphaBefore = controls.checked("mnu_View_Alpha");
    for (const char* channel : kChannelControls)
        controls.setChecked(channel, alphaBefore);
    controls.setChecked("mnu_View_Alpha", !alphaBefore);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void SetZoom(Program& program, int factor)
{
    if (factor < 1 || factor > 4)
        return;
    program.magnify = static_cast<std::int16_t>(factor);
    program.controls.setChecked("mnu_View_Fit", false);
    CheckZoom(program.controls, factor);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void ToggleFitToWindow(Program& program)
{
    const bool fit = !program.controls.checked("mnu_View_Fit");
    program.controls.setChecked("mnu_View_Fit", fit);
    CheckZoom(program.controls, fit ? 0 : program.magnify);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void StepZoom(Program& program, int step)
{
    SetZoom(program, std::clamp(program.magnify + step, 1, 4));
}

void TransparencyClicked(Program& program, bool checked)
{
    program.controls.setChecked("TransCheck", checked);
    program.notify(Change::Controls);
    DrawPicture(program);
}

} // namespace pictavo
