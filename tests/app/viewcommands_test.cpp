// std
#include <string>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "app/viewcommands.h"
#include "support/testprogram.h"

namespace pictavo::test {
namespace {

// Runs the view commands on a test program and checks the menu marks, the view state and how often
// the picture is redrawn. The fixture hangs a DrawCounter into the program as its observer, so
// each reported picture change is counted and other changes are not. Channel and zoom marks are
// read back as strings of 0 and 1, which lets one comparison cover a whole group, including the
// marks that must be off.
class DrawCounter final : public ProgramObserver {
public:
    int draws = 0;
    void changed(Change change) override { draws += change == Change::Picture ? 1 : 0; }
};

class ViewCommandsTest : public ::testing::Test {
protected:
    ViewCommandsTest() { t->observer = &counter; }
    [[nodiscard]] std::string channels() const
    {
        // One digit per channel in the order red, green, blue, alpha: "0110" is green and blue
        // without red and alpha.
        std::string marks;
        for (const ControlId name :
            { ControlId::ViewRed, ControlId::ViewGreen, ControlId::ViewBlue, ControlId::ViewAlpha })
            marks += t.program->controls.checked(name) ? '1' : '0';
        return marks;
    }
    [[nodiscard]] std::string zooms() const
    {
        // One digit per zoom from x1 to x4; "0000" is the state while the picture is fitted to the
        // window.
        std::string marks;
        for (const ControlId name : { ControlId::ViewX1, ControlId::ViewX2, ControlId::ViewX3, ControlId::ViewX4 })
            marks += t.program->controls.checked(name) ? '1' : '0';
        return marks;
    }

    TestProgram t;
    DrawCounter counter;
};

TEST_F(ViewCommandsTest, ChannelsAndAlphaViewFollowEachOther)
{
    EXPECT_EQ(channels(), "1110");
    ToggleChannel(*t, ControlId::ViewRed);
    EXPECT_EQ(channels(), "0110");
    ToggleAlphaView(*t);
    EXPECT_EQ(channels(), "0001");
    // Leaving the alpha view turns on all three colours; the "0110" from before it is not
    // restored.
    ToggleAlphaView(*t);
    EXPECT_EQ(channels(), "1110");
    ToggleAlphaView(*t);
    // A colour chosen in the alpha view ends that view and stands alone, rather than joining the
    // other colours.
    ToggleChannel(*t, ControlId::ViewGreen);
    EXPECT_EQ(channels(), "0100");
    EXPECT_EQ(counter.draws, 5);
}

TEST_F(ViewCommandsTest, FitToWindowStandsInsteadOfTheZoomUntilAZoomIsChosen)
{
    SetZoom(*t, 3);
    struct Step {
        void (*command)(Program&);
        const char* zooms;
        bool fit;
        int magnify;
    };
    // Fitting keeps the zoom number, so switching it off returns to x3. A step counts from that
    // number too: -1 from 3 gives x2 and ends the fitting.
    const Step steps[] = {
        { ToggleFitToWindow, "0000", true, 3 },
        { ToggleFitToWindow, "0010", false, 3 },
        { ToggleFitToWindow, "0000", true, 3 },
        { [](Program& program) { StepZoom(program, -1); }, "0100", false, 2 },
        { ToggleFitToWindow, "0000", true, 2 },
        { [](Program& program) { SetZoom(program, 4); }, "0001", false, 4 },
    };
    for (const Step& step : steps) {
        step.command(*t);
        EXPECT_EQ(zooms(), step.zooms);
        EXPECT_EQ(CurrentViewState(*t).fitToWindow, step.fit);
        EXPECT_EQ(t->controls.checked(ControlId::ViewFit), step.fit);
        EXPECT_EQ(t->magnify, step.magnify);
    }
    // One draw for the first SetZoom and one for each of the six steps.
    EXPECT_EQ(counter.draws, 7);
}

TEST_F(ViewCommandsTest, ZoomChecksExactlyOneEntryAndRedrawsEvenWhenUnchanged)
{
    EXPECT_EQ(zooms(), "1000");
    SetZoom(*t, 2);
    SetZoom(*t, 2);
    EXPECT_EQ(zooms(), "0100");
    EXPECT_EQ(t->magnify, 2);
    SetZoom(*t, 4);
    EXPECT_EQ(zooms(), "0001");
    EXPECT_EQ(CurrentViewState(*t).magnify, 4);
    EXPECT_EQ(counter.draws, 3);
}

TEST_F(ViewCommandsTest, ZoomStepsStopAtX1AndX4)
{
    // Starting at x1 the zoom runs 1, 2, 3, 4, 4, 3: the first and the fifth step meet an end and
    // change nothing.
    const std::pair<int, const char*> steps[] = {
        { -1, "1000" },
        { +1, "0100" },
        { +1, "0010" },
        { +1, "0001" },
        { +1, "0001" },
        { -1, "0010" },
    };
    for (const auto& [step, checked] : steps) {
        StepZoom(*t, step);
        EXPECT_EQ(zooms(), checked) << step;
    }
    EXPECT_EQ(t->magnify, 3);
}

TEST_F(ViewCommandsTest, TransparencyBoxIsTheRenderersSwitch)
{
    TransparencyClicked(*t, false);
    EXPECT_FALSE(CurrentViewState(*t).transparency);
    EXPECT_FALSE(t->controls.checked(ControlId::TransparencyBox));
    TransparencyClicked(*t, true);
    EXPECT_TRUE(CurrentViewState(*t).transparency);
    EXPECT_EQ(counter.draws, 2);
}

} // namespace
} // namespace pictavo::test
