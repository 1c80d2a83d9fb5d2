// Files dropped on the window: one picture on a row of the list or the grid
// replaces that row's picture, anything else opens.
#include "mainwindow/mainwindow.h"

// Qt
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include "app/filemenu.h"
#include "app/replacementcommands.h"
#include "mainwindow/qttext.h"

namespace pictavo {

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    dropFiles(urls, event->position().toPoint());
}

void MainWindow::dropFiles(const QList<QUrl>& urls, const QPoint& at)
{
    const int row = rowAt(at);
    const bool onePicture = urls.size() == 1 && urls.constFirst().isLocalFile()
        && IsReplacementPictureName(urls.constFirst().toLocalFile().toStdString());
    if (row < 0 || !onePicture || !program_.flash.isOpen()) {
        openDroppedFiles(urls);
        return;
    }
    // A drop on a row is Load picture for it, refused where Load picture is.
    if (!CanReplace(program_, row))
        return;
    run([this, row] { showRow(row); });
    if (const std::optional<int> typeCode = askDroppedDepth(mapToGlobal(at)))
        run([this, row, typeCode, path = urls.constFirst().toLocalFile().toStdString()] {
            return LoadPicture(program_, { row, path, *typeCode, CompressionQuestion(program_) });
        });
}

// The entries of the Load picture sub-menu, and Cancel.
std::optional<int> MainWindow::askDroppedDepth(const QPoint& at)
{
    QMenu depths(this);
    depths.setObjectName(QStringLiteral("dropDepths"));
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries()) {
        if (entry.wholeList)
            continue;
        QAction* depth = depths.addAction(Text(program_.controls.caption(entry.entry)));
        depth->setObjectName(QString::fromLatin1(SpecOf(entry.entry).name));
        depth->setData(entry.typeCode);
    }
    depths.addSeparator();
    depths.addAction(Text(program_.controls.caption(ControlId::SettingsCancel)))
        ->setObjectName(QStringLiteral("cancel"));
    const QAction* chosen = depths.exec(at);
    if (chosen == nullptr || !chosen->data().isValid())
        return std::nullopt;
    return chosen->data().toInt();
}

void MainWindow::openDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            run([this, path = url.toLocalFile().toStdString()] { return OpenChosenFile(program_, path); });
}

} // namespace pictavo
