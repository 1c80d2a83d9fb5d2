/*
 * Shows one picture in a scrolling place and turns mouse, wheel and keys into scrolling, zoom
 * requests and pop-ups. A new picture, a change of fitting and, while fitting, a resize all end in
 * layOut, which sets the scale, resizes the canvas, restores the point under the mouse and picks
 * the cursor. The wheel does not change the zoom itself: it asks through zoomStepped and expects
 * setPicture to be called in answer.
 */
#include "mainwindow/picturearea.h"

// Qt
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

// std
#include <algorithm>
#include <cmath>

namespace pictavo {

// The picture at the area's scale; whole factors keep every pixel a sharp
// square, reductions are smoothed.
class PictureCanvas final : public QWidget {
public:
    // Qt does not clear the background of an opaque widget, so paintEvent has to cover the whole
    // rectangle in every case.
    explicit PictureCanvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    // Keeps only a pointer, so the image must stay where it is while the canvas can paint. The
    // update is needed because a resize to the same size repaints nothing.
    void show(const QImage* picture, QSize size)
    {
        picture_ = picture;
        resize(size);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (picture_ == nullptr || picture_->isNull()) {
            painter.fillRect(rect(), palette().color(QPalette::Window));
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, width() < picture_->width());
        painter.drawImage(rect(), *picture_);
    }

private:
    const QImage* picture_ = nullptr;
};

namespace {
constexpr int kFocusWidth = 2;

bool OpensPopup(const QKeyEvent& event)
{
    // The modifiers must be Shift alone, so Ctrl+Shift+F10 does not count.
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}
} // namespace

PictureArea::PictureArea(QWidget* parent) : QScrollArea(parent), canvas_(new PictureCanvas(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Window);
    setAlignment(Qt::AlignCenter);
    // Room for the focus frame, which the picture would cover otherwise.
    setViewportMargins(kFocusWidth, kFocusWidth, kFocusWidth, kFocusWidth);
    setWidget(canvas_);
    // Reachable by Tab, so the picture's pop-up opens from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
    // Focus meant for the canvas goes to the area, which handles the keys and draws the frame.
    canvas_->setFocusProxy(this);
    canvas_->show(&picture_, QSize(0, 0));
}

QWidget* PictureArea::canvas() const
{
    return canvas_;
}

void PictureArea::setPicture(QImage picture, int zoom)
{
    // The canvas points at this member, so assigning to it gives the canvas the new picture
    // without a new pointer.
    picture_ = std::move(picture);
    zoom_ = std::max(1, zoom);
    layOut();
}

void PictureArea::setFitToWindow(bool fit)
{
    if (fit_ == fit)
        return;
    fit_ = fit;
    layOut();
}

double PictureArea::fittingScale() const
{
    if (picture_.isNull())
        return 1.0;
    // This is the room without scroll bars, so the scale does not depend on whether bars happen to
    // be showing.
    const QSize room = maximumViewportSize();
    const double across = double(room.width()) / picture_.width();
    const double down = double(room.height()) / picture_.height();
    const double fitting = std::min(across, down);
    // A 100 by 80 picture in 350 by 200 fits 2.5 times and is shown at 2; an 800 by 400 one in 400
    // by 300 is shown at 0.5.
    return fitting >= 1.0 ? std::floor(fitting) : fitting;
}

void PictureArea::layOut()
{
    scale_ = fit_ ? fittingScale() : double(zoom_);
    // At least one point is kept each way, so a 1000 by 1 picture at scale 0.1 becomes 100 by 1
    // and does not vanish.
    const QSize shown = picture_.isNull() ? QSize(0, 0)
                                          : QSize(std::max(1, int(std::lround(picture_.width() * scale_))),
                                              std::max(1, int(std::lround(picture_.height() * scale_))));
    canvas_->show(&picture_, shown);
    if (anchor_) {
        // The canvas already has its new size, so the bars have their new ranges. With the mouse
        // at 50 over picture point 75, going to scale 3 scrolls to 75 * 3 - 50 = 175.
        const QPointF at = anchor_->inPicture * scale_ - anchor_->inViewport;
        horizontalScrollBar()->setValue(int(std::lround(at.x())));
        verticalScrollBar()->setValue(int(std::lround(at.y())));
    }
    viewport()->setCursor(scrollable() ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

bool PictureArea::scrollable() const
{
    return horizontalScrollBar()->maximum() > 0 || verticalScrollBar()->maximum() > 0;
}

void PictureArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (fit_)
        layOut();
}

bool PictureArea::event(QEvent* event)
{
    // The base class goes first, so that the focus frame is painted over its frame and not under
    // it.
    const bool handled = QScrollArea::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) {
        QPainter painter(this);
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidth(kFocusWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        // Half the pen's width lies outside the line it draws, so the rectangle moves in by that
        // much to keep the stroke within the contents.
        const int half = kFocusWidth / 2;
        painter.drawRect(contentsRect().adjusted(half, half, -half, -half));
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return handled;
}

// The canvas leaves mouse and wheel events unhandled, so they arrive here in viewport coordinates,
// which stay put while the canvas scrolls beneath. What the helpers do not take goes on to the
// base class.
bool PictureArea::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mousePressed(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseMove:
        if (mouseMoved(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonRelease:
        if (dragFrom_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragFrom_.reset();
            viewport()->setCursor(scrollable() ? Qt::OpenHandCursor : Qt::ArrowCursor);
            return true;
        }
        break;
    case QEvent::Wheel:
        if (wheelTurned(*static_cast<QWheelEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

bool PictureArea::mousePressed(const QMouseEvent& event)
{
    setFocus(Qt::MouseFocusReason);
    if (event.button() == Qt::RightButton) {
        if (popupWanted)
            popupWanted(event.globalPosition().toPoint());
        // The right press is used up even when nobody has set popupWanted.
        return true;
    }
    if (event.button() != Qt::LeftButton || !scrollable())
        return false;
    dragFrom_ = event.position().toPoint();
    scrolledAtDragStart_ = { horizontalScrollBar()->value(), verticalScrollBar()->value() };
    viewport()->setCursor(Qt::ClosedHandCursor);
    return true;
}

bool PictureArea::mouseMoved(const QMouseEvent& event)
{
    if (!dragFrom_)
        return false;
    // Movement is measured from the start of the drag, not from the last event, so nothing adds up
    // when a bar stops at its end. Starting at 40, a move of 15 to the right scrolls to 25.
    const QPoint moved = event.position().toPoint() - *dragFrom_;
    horizontalScrollBar()->setValue(scrolledAtDragStart_.x() - moved.x());
    verticalScrollBar()->setValue(scrolledAtDragStart_.y() - moved.y());
    return true;
}

// Ctrl+wheel zooms as in every picture viewer; the plain wheel scrolls.
bool PictureArea::wheelTurned(const QWheelEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier) || event.angleDelta().y() == 0)
        return false;
    // Ctrl+wheel is swallowed even without a listener, so that it does not scroll instead.
    if (!zoomStepped)
        return true;
    const QPointF inViewport = event.position();
    const QPointF canvasAt = canvas_->pos();
    // The anchor holds only during the call below, so the answering setPicture must come within
    // it. Left set, it would pull the scroll position back at every later layOut.
    anchor_ = Anchor { inViewport, (inViewport - canvasAt) / scale_ };
    zoomStepped(event.angleDelta().y() > 0 ? 1 : -1);
    anchor_.reset();
    return true;
}

void PictureArea::keyPressEvent(QKeyEvent* event)
{
    if (OpensPopup(*event) && popupWanted) {
        // The keyboard gives no position, so the pop-up is asked for at the area's centre.
        popupWanted(mapToGlobal(rect().center()));
        return;
    }
    QScrollArea::keyPressEvent(event);
}

} // namespace pictavo
