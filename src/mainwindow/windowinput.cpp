// Keys, mouse buttons and the wheel in the list and on the picture, and the
// pop-ups they open.
#include "mainwindow/mainwindow.h"

// Qt
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTreeWidget>
#include <QWheelEvent>

#include "app/pictureview.h"
#include "app/replacementcommands.h"
#include "app/viewcommands.h"
#include "mainwindow/drawingarea.h"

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

QPoint MainWindow::selectedRowCorner() const
{
    const QList<QTreeWidgetItem*> selected = listView_->selectedItems();
    const QPoint corner
        = selected.isEmpty() ? QPoint(0, 0) : listView_->visualItemRect(selected.constFirst()).bottomLeft();
    return listView_->viewport()->mapToGlobal(corner);
}

// A right click selects and shows the row under the mouse first, so the
// pop-up's commands act on the row the person pointed at.
bool MainWindow::listMousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    if (QTreeWidgetItem* item = listView_->itemAt(event->position().toPoint())) {
        listView_->setCurrentItem(item);
        run([this] { showSelectedRow(); });
    }
    openListPopup(event->globalPosition().toPoint());
    return true;
}

bool MainWindow::pictureMousePressed(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton)
        return false;
    openPicturePopup(event->globalPosition().toPoint());
    return true;
}

bool MainWindow::listKeyPressed(const QKeyEvent& event)
{
    if (OpensPopup(event)) {
        openListPopup(selectedRowCorner());
        return true;
    }
    if (IsModifierKey(event.key()))
        return false;
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, true);
    keysPressedInList_.insert(event.key());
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
        keysPressedInList_.insert(Qt::Key_Space);
        showOriginalBeforeSpace_ = program_.controls.checked("mnu_View_ShowOrig");
        run([this] { ShowOriginal(program_, !showOriginalBeforeSpace_); });
    } else if (keysPressedInList_.erase(Qt::Key_Space) != 0) {
        run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
    }
    return true;
}

bool MainWindow::listKeyReleased(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space)
        return spaceHeld(event, false);
    if (IsModifierKey(event.key()) || keysPressedInList_.erase(event.key()) == 0)
        return false;
    run([this] { showSelectedRow(); });
    return false;
}

bool MainWindow::pictureKeyPressed(const QKeyEvent& event)
{
    if (!OpensPopup(event))
        return false;
    openPicturePopup(picture1_->mapToGlobal(picture1_->rect().center()));
    return true;
}

// Ctrl+wheel zooms as in every picture viewer; the plain wheel scrolls.
bool MainWindow::pictureWheelTurned(const QWheelEvent& event)
{
    if (!(event.modifiers() & Qt::ControlModifier) || event.angleDelta().y() == 0)
        return false;
    const int step = event.angleDelta().y() > 0 ? 1 : -1;
    run([this, step] { StepZoom(program_, step); });
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == listView_) {
        if (type == QEvent::KeyPress)
            return listKeyPressed(*static_cast<QKeyEvent*>(event));
        if (type == QEvent::KeyRelease)
            return listKeyReleased(*static_cast<QKeyEvent*>(event));
        if (type == QEvent::FocusOut) {
            if (keysPressedInList_.contains(Qt::Key_Space))
                run([this] { ShowOriginal(program_, showOriginalBeforeSpace_); });
            keysPressedInList_.clear();
        }
    }
    if (watched == listView_->viewport() && type == QEvent::MouseButtonPress)
        return listMousePressed(static_cast<QMouseEvent*>(event));
    if (watched == picture1_ && type == QEvent::MouseButtonPress)
        return pictureMousePressed(static_cast<QMouseEvent*>(event));
    if (watched == picture1_ && type == QEvent::KeyPress)
        return pictureKeyPressed(*static_cast<QKeyEvent*>(event));
    if ((watched == picture1_ || watched == pictureScroll_->viewport()) && type == QEvent::Wheel)
        return pictureWheelTurned(*static_cast<QWheelEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

} // namespace pictavo
