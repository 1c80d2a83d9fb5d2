/*
 * Changes how the picture is drawn and redraws it after each change. The check marks in
 * program.controls hold the state, except the zoom factor, which is kept in program.magnify. Each
 * command updates these first, then notifies and calls DrawPicture; CurrentViewState collects them
 * into one ViewState.
 */
#include "app/viewcommands.h"

// std
#include <algorithm>

#include "app/pictureview.h"

namespace pictavo {

namespace {
constexpr ControlId kChannelControls[] = { ControlId::ViewRed, ControlId::ViewGreen, ControlId::ViewBlue };
// In order of factor, so the control of factor n is at index n - 1.
constexpr ControlId kZoomControls[] = { ControlId::ViewX1, ControlId::ViewX2, ControlId::ViewX3, ControlId::ViewX4 };

// factor 0: none.
void CheckZoom(Controls& controls, int factor)
{
    for (int other = 1; other <= 4; ++other)
        controls.setChecked(kZoomControls[other - 1], other == factor);
}
} // namespace

ViewState CurrentViewState(const Program& program)
{
    const Controls& controls = program.controls;
    ViewState view;
    view.red = controls.checked(ControlId::ViewRed);
    view.green = controls.checked(ControlId::ViewGreen);
    view.blue = controls.checked(ControlId::ViewBlue);
    view.alphaView = controls.checked(ControlId::ViewAlpha);
    view.transparency = controls.checked(ControlId::TransparencyBox);
    // The factor cannot be read from the controls, as no zoom is checked while the picture is
    // fitted.
    view.magnify = program.magnify;
    view.fitToWindow = controls.checked(ControlId::ViewFit);
    return view;
}

void ToggleChannel(Program& program, ControlId channelControl)
{
    Controls& controls = program.controls;
    controls.setChecked(channelControl, !controls.checked(channelControl));
    // A colour channel and the Alpha view exclude each other, so touching a channel always ends
    // the Alpha view.
    controls.setChecked(ControlId::ViewAlpha, false);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void ToggleAlphaView(Program& program)
{
    Controls& controls = program.controls;
    // Turning the Alpha view on clears the colour channels, turning it off
    // brings all three back.
    const bool alphaBefore = controls.checked(ControlId::ViewAlpha);
    // All three channels take the old Alpha state: with Alpha off they are cleared, with Alpha on
    // they are set, whatever they were before.
    for (const ControlId channel : kChannelControls)
        controls.setChecked(channel, alphaBefore);
    controls.setChecked(ControlId::ViewAlpha, !alphaBefore);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void SetZoom(Program& program, int factor)
{
    // A factor outside 1 to 4 changes nothing and draws nothing.
    if (factor < 1 || factor > 4)
        return;
    program.magnify = static_cast<std::int16_t>(factor);
    program.controls.setChecked(ControlId::ViewFit, false);
    CheckZoom(program.controls, factor);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void ToggleFitToWindow(Program& program)
{
    const bool fit = !program.controls.checked(ControlId::ViewFit);
    program.controls.setChecked(ControlId::ViewFit, fit);
    // magnify is left alone while fitting, so turning it off can check the former zoom again.
    CheckZoom(program.controls, fit ? 0 : program.magnify);
    program.notify(Change::Controls);
    DrawPicture(program);
}

void StepZoom(Program& program, int step)
{
    // At either end the factor stays but SetZoom still runs, so a step also ends Fit to window.
    // From a fitted picture the step counts from the remembered factor: 2 and +1 give 3.
    SetZoom(program, std::clamp(program.magnify + step, 1, 4));
}

void TransparencyClicked(Program& program, bool checked)
{
    program.controls.setChecked(ControlId::TransparencyBox, checked);
    program.notify(Change::Controls);
    DrawPicture(program);
}

} // namespace pictavo
