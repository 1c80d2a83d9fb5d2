// Qt
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

// std
#include <memory>
#include <vector>

// GoogleTest
#include <gtest/gtest.h>

#include "mainwindow/picturearea.h"

namespace pictavo {
namespace {

// Drives a PictureArea through real Qt events and checks what it shows. The suite shares one
// QApplication, which must exist before a widget is built, while each test gets its own shown area
// of 300 x 200. A test sets a numbered picture, sends wheel, mouse or key events through the
// helpers, then reads back geometry, scroll bars, cursor or drawn colours. Because a pixel's
// colour holds its coordinates, pixelAt() can tell which picture pixel lies under a viewport
// point. Zoom steps and popup requests arrive through callbacks that the tests fill in.
class PictureAreaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QApplication keeps a reference to argc and uses argv for its whole life, so these are
        // static and outlast this call.
        static int argc = 1;
        static char name[] = "picturearea_test";
        static char* argv[] = { name, nullptr };
        // Qt allows one application object per process. If one exists already, the pointer stays
        // null and the tear-down has nothing to delete.
        if (QApplication::instance() == nullptr)
            application = std::make_unique<QApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }

    PictureAreaTest() : area(nullptr)
    {
        // Without the style's own frame only the 2 points of focus frame on each side come off, so
        // 300 x 200 leaves 296 x 196 for the picture.
        area.setFrameStyle(QFrame::NoFrame);
        area.resize(300, 200);
        area.show();
        // Lets the events queued by show() run, so that layout and sizes are settled before a test
        // measures them.
        QCoreApplication::processEvents();
    }

    // A picture of width x height pixels, each (x, y, 7) so that a shown
    // point tells which pixel it belongs to.
    static QImage Numbered(int width, int height)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        // qRgb() keeps the low 8 bits of a component, so coordinates are unique only up to 255.
        // The 320 rows used in the fit test repeat from row 256, but that test compares sizes and
        // no colours.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, qRgb(x, y, 7));
        return picture;
    }

    void wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers)
    {
        // The delta is passed as the angle, where 120 is one notch of a usual wheel, and the pixel
        // delta stays empty.
        QWheelEvent event(QPointF(at), QPointF(area.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
            Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        // sendEvent() delivers before it returns, so the event can live on the stack and the
        // caller can check the result at once.
        QApplication::sendEvent(area.viewport(), &event);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // button is the one that changed and held the ones down afterwards: a move has no button,
        // and a release no longer lists its own.
        QMouseEvent event(type, QPointF(at), QPointF(area.viewport()->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(area.viewport(), &event);
    }

    // The picture pixel shown at a point of the viewport.
    QPoint pixelAt(QPoint inViewport)
    {
        const QPoint onCanvas = area.canvas()->mapFrom(area.viewport(), inViewport);
        // grab() paints the canvas anew, so no pending repaint has to be processed first.
        const QColor shown = area.canvas()->grab().toImage().pixelColor(onCanvas);
        return { shown.red(), shown.green() };
    }

    static std::unique_ptr<QApplication> application;
    PictureArea area;
};

std::unique_ptr<QApplication> PictureAreaTest::application;

TEST_F(PictureAreaTest, AZoomedPictureSitsInTheMiddleWithEveryPixelASquare)
{
    area.setPicture(Numbered(10, 5), 3);
    // The 30 x 15 canvas is centred in 296 x 196: (296 - 30) / 2 = 133 across, and 90.5 down,
    // which is expected as 91.
    EXPECT_EQ(area.canvas()->geometry(), QRect(133, 91, 30, 15));
    const QImage shown = area.canvas()->grab().toImage();
    // The points lie on both sides of a pixel's edge: 2 / 3 still gives pixel 0 and 3 / 3 gives
    // pixel 1. The last corner (29, 14) must show pixel (9, 4).
    for (const QPoint& point : { QPoint(0, 0), QPoint(2, 2), QPoint(3, 0), QPoint(29, 14), QPoint(14, 7) })
        EXPECT_EQ(shown.pixelColor(point), QColor(point.x() / 3, point.y() / 3, 7)) << point.x() << "," << point.y();
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
}

TEST_F(PictureAreaTest, FitToWindowTakesTheLargestWholeZoomOrASmoothReduction)
{
    struct Case {
        QSize picture;
        QSize area;
        double scale;
        QSize shown;
    };
    // The smaller of the two ratios counts, rounded down to a whole number from 1 upwards: 600 /
    // 132 = 4.5 and 400 / 176 = 2.3 give 2. Below 1 the fraction is kept: 160 / 320 = 0.5.
    const Case cases[] = {
        // The focus frame takes 2 points on each side.
        { { 10, 5 }, { 304, 204 }, 30.0, { 300, 150 } },
        { { 132, 176 }, { 304, 204 }, 1.0, { 132, 176 } },
        { { 132, 176 }, { 604, 404 }, 2.0, { 264, 352 } },
        { { 240, 320 }, { 304, 164 }, 0.5, { 120, 160 } },
    };
    area.setFitToWindow(true);
    for (const Case& c : cases) {
        area.resize(c.area);
        area.setPicture(Numbered(c.picture.width(), c.picture.height()), 1);
        EXPECT_EQ(area.scale(), c.scale) << c.picture.width() << " in " << c.area.width();
        EXPECT_EQ(area.canvas()->size(), c.shown) << c.picture.width() << " in " << c.area.width();
        EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    }
    // Leaving the fit brings back the zoom of 1 passed to setPicture(), without setting the
    // picture again.
    area.setFitToWindow(false);
    EXPECT_EQ(area.scale(), 1.0);
    EXPECT_EQ(area.canvas()->size(), QSize(240, 320));
}

TEST_F(PictureAreaTest, CtrlWheelAsksForTheNextZoomAndKeepsThePixelUnderTheMouse)
{
    std::vector<int> steps;
    // The callback stands in for the owner and applies the step by setting the same picture at the
    // new zoom, here 2 + 1 = 3.
    area.zoomStepped = [this, &steps](int step) {
        steps.push_back(step);
        area.setPicture(area.picture(), int(area.scale()) + step);
    };
    area.setPicture(Numbered(200, 200), 2);
    area.horizontalScrollBar()->setValue(37);
    area.verticalScrollBar()->setValue(51);
    const QPoint mouseAt(120, 90);
    // The mouse is over canvas point (120 + 37, 90 + 51) = (157, 141), which at zoom 2 is pixel
    // (78, 70). At zoom 3 the scroll bars must move for that pixel to stay there.
    const QPoint before = pixelAt(mouseAt);
    wheel(mouseAt, 120, Qt::ControlModifier);
    EXPECT_EQ(area.scale(), 3.0);
    EXPECT_EQ(pixelAt(mouseAt), before);
    wheel(mouseAt, -120, Qt::ControlModifier);
    EXPECT_EQ(pixelAt(mouseAt), before);
    // Without Ctrl the wheel must not ask for a zoom, so steps keeps two entries.
    wheel(mouseAt, -120, Qt::NoModifier);
    EXPECT_EQ(steps, (std::vector<int> { 1, -1 }));
}

TEST_F(PictureAreaTest, DraggingMovesALargePictureAndASmallOneStays)
{
    area.setPicture(Numbered(100, 100), 4);
    area.horizontalScrollBar()->setValue(50);
    area.verticalScrollBar()->setValue(60);
    mouse(QEvent::MouseButtonPress, { 100, 100 }, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, { 80, 70 }, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, { 80, 70 }, Qt::LeftButton, Qt::NoButton);
    // A move after the release must not scroll. The drag itself went 20 left and 30 up, which
    // takes the bars from 50 and 60 to 70 and 90.
    mouse(QEvent::MouseMove, { 10, 10 }, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(area.horizontalScrollBar()->value(), 70);
    EXPECT_EQ(area.verticalScrollBar()->value(), 90);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::OpenHandCursor);

    area.setPicture(Numbered(10, 10), 1);
    EXPECT_EQ(area.viewport()->cursor().shape(), Qt::ArrowCursor);
    const QRect placed = area.canvas()->geometry();
    mouse(QEvent::MouseButtonPress, { 100, 100 }, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, { 80, 70 }, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(area.canvas()->geometry(), placed);
}

TEST_F(PictureAreaTest, TheRightButtonAndThePopupKeysAskForThePopup)
{
    std::vector<QPoint> asked;
    area.popupWanted = [&asked](QPoint at) { asked.push_back(at); };
    mouse(QEvent::MouseButtonPress, { 5, 6 }, Qt::RightButton, Qt::RightButton);
    // Plain F10 is the counter-example: three keys are sent, but only two requests are expected
    // from them, both at the centre of the area because a key has no position.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Menu, Qt::NoModifier },
             std::pair { Qt::Key_F10, Qt::ShiftModifier }, std::pair { Qt::Key_F10, Qt::NoModifier } }) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&area, &press);
    }
    const QPoint centre = area.mapToGlobal(area.rect().center());
    EXPECT_EQ(asked, (std::vector<QPoint> { area.viewport()->mapToGlobal(QPoint(5, 6)), centre, centre }));
}

TEST_F(PictureAreaTest, AFrameInTheHighlightColourShowsTheKeyboardFocus)
{
    QPalette palette = area.palette();
    // A set colour makes the comparison independent of the platform's palette.
    palette.setColor(QPalette::Highlight, QColor(250, 10, 10));
    area.setPalette(palette);
    area.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the window is activated
    // before setFocus() is tried.
    QApplication::setActiveWindow(&area);
    // Column 1 lies inside the frame of 2 points, and row 100 is half way down, clear of the
    // corners.
    const auto edge = [this] { return area.grab().toImage().pixelColor(1, 100); };
    area.clearFocus();
    EXPECT_NE(edge(), QColor(250, 10, 10));
    area.setFocus();
    // Stops here if the focus was not gained, since the colour would then say nothing about the
    // frame.
    ASSERT_TRUE(area.hasFocus());
    EXPECT_EQ(edge(), QColor(250, 10, 10));
}

} // namespace
} // namespace pictavo
