// Keys, mouse buttons and the wheel in the list, the thumbnail grid and on
// the picture, and the pop-ups they open.
#include "mainwindow/mainwindow.h"

// Qt
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

// std
#include <algorithm>
#include <cmath>

#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "app/viewcommands.h"
#include "mainwindow/picturearea.h"
#include "mainwindow/picturelistmodel.h"

namespace pictavo {

namespace {
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// The Menu key and Shift+F10 open a pop-up, as in every desktop.
bool OpensPopup(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
}
} // namespace

void MainWindow::openListPopup(const QPoint& at)
{
    if (program_.rows.empty())
        return;
    refresh();
    picturesPopup_->exec(at);
}

void MainWindow::openPicturePopup(const QPoint& at)
{
    if (program_.pictureDescription().empty())
        return;
    refresh();
    picturePopup_->exec(at);
}

// A right click selects and shows the row under the mouse first, so the
// pop-up's commands act on the row the person pointed at.
bool MainWindow::rowsMousePressed(const QAbstractItemView& view, const QMouseEvent& event)
{
    if (event.button() != Qt::RightButton)
        return false;
    const int row = shownRows_->rowOf(view.indexAt(event.position().toPoint()));
    if (row >= 0)
        run([this, row] { showRow(row); });
    openListPopup(event.globalPosition().toPoint());
    return true;
}

// A key shows the selected row as it was before the view moves on, its
// release the row it moved to.
bool MainWindow::rowsKeyPressed(const QAbstractItemView& view, const QKeyEvent& event)
{
    if (OpensPopup(event)) {
        openListPopup(selectedRowCorner(view));
        return true;
    }
    if (IsModifierKey(event.key()))
        return false;
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, true);
    keysPressedInRows_.insert(event.key());
    run([this] { showSelectedRow(); });
    return false;
}

// Holding the space bar shows the other side of a replaced row (the stored
// picture, or the replacement while Show original is on) until it is let go;
// the key's own repeats change nothing.
bool MainWindow::spaceHeld(const QKeyEvent& event, bool pressed)
{
    if (event.isAutoRepeat())
        return true;
    if (pressed) {
        keysPressedInRows_.insert(Qt::Key_Space);
        showOriginalBeforeSpace_ = program_.controls.checked(ControlId::ViewShowOriginal);
        run([this] { ShowOriginal(program_, !showOriginalBeforeSpace_); });
    } else if (keysPressedInRows_.erase(Qt::Key_Space) != 0) {
        run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
    }
    return true;
}

bool MainWindow::rowsKeyReleased(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, false);
    if (IsModifierKey(event.key()) || keysPressedInRows_.erase(event.key()) == 0)
        return false;
    run([this] { showSelectedRow(); });
    return false;
}

// A space bar let go elsewhere still ends what holding it showed.
void MainWindow::rowsLostFocus()
{
    if (keysPressedInRows_.contains(Qt::Key_Space))
        run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
    keysPressedInRows_.clear();
}

void MainWindow::zoomFromWheel(int step)
{
    if (!program_.controls.checked(ControlId::ViewFit)) {
        run([this, step] { StepZoom(program_, step); });
        return;
    }
    const int fitted = static_cast<int>(std::floor(pictureArea_->scale()));
    run([this, zoom = std::clamp(fitted + step, 1, 4)] { SetZoom(program_, zoom); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    for (const QAbstractItemView* view : pictureViews()) {
        if (watched == view && type == QEvent::KeyPress)
            return rowsKeyPressed(*view, *static_cast<QKeyEvent*>(event));
        if (watched == view && type == QEvent::KeyRelease)
            return rowsKeyReleased(*static_cast<QKeyEvent*>(event));
        if (watched == view && type == QEvent::FocusOut)
            rowsLostFocus();
        if (watched == view->viewport() && type == QEvent::MouseButtonPress)
            return rowsMousePressed(*view, *static_cast<QMouseEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pictavo
