// Where the window stands and how its two sides share it, at the start, at
// the close and at the next start.
#include "mainwindow/mainwindow.h"

// Qt
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>

#include "app/configuration.h"
#include "app/pendingchanges.h"
#include "mainwindow/windowlayout.h"

namespace pictavo {

QSize WindowSizeWithin(QSize wanted, QSize room)
{
    return room.isEmpty() ? wanted : wanted.boundedTo(room);
}

// On a small screen, or a large scale factor, the start size may not fit: the
// window then starts as large as the screen allows and may be made no smaller
// than that, the information panel folding away for the picture.
void MainWindow::placeWindow()
{
    const QSize start(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The title bar stands outside the window's own size.
    const QSize frame(0, style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize room = screen != nullptr ? screen->availableGeometry().size() - frame : QSize();
    const QSize size = WindowSizeWithin(start, room);
    setMinimumSize(size);
    resize(size);
    giveListItsColumnsWidth(kClientWidth);
    if (screen != nullptr) {
        QRect placed = frameGeometry();
        placed.moveCenter(screen->availableGeometry().center());
        move(placed.topLeft());
    }
}

void MainWindow::restorePlacement()
{
    const WindowPlacement& placement = program_.settings.placement;
    if (placement.geometry.size() == 4) {
        const QRect saved(placement.geometry[0], placement.geometry[1], placement.geometry[2], placement.geometry[3]);
        // A screen that has gone since would leave the window out of reach.
        const QScreen* screen = QGuiApplication::screenAt(saved.center());
        if (screen != nullptr)
            setGeometry(QRect(saved.topLeft(), saved.size().expandedTo(minimumSize())));
    }
    if (placement.splitter.size() == 2)
        splitter_->setSizes({ placement.splitter[0], placement.splitter[1] });
}

WindowPlacement MainWindow::currentPlacement() const
{
    const QRect geometry = normalGeometry();
    const QList<int> sides = splitter_->sizes();
    return { { geometry.x(), geometry.y(), geometry.width(), geometry.height() }, { sides.value(0), sides.value(1) } };
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    run([this, &mayClose] { mayClose = MayLeavePendingChanges(program_); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    SaveWindowPlacement(program_, currentPlacement());
    QMainWindow::closeEvent(event);
}

} // namespace pictavo
