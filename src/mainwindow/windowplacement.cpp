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

#include "app/configuration.h"
#include "app/pendingchanges.h"
#include "mainwindow/windowlayout.h"

namespace pictavo {

void MainWindow::placeWindow()
{
    const QSize start(kClientWidth, kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    setMinimumSize(start);
    resize(start);
    splitter_->setSizes({ kPictureSideWidth, kListSideWidth });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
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
