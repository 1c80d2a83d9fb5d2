// Files dropped on the window: one picture on a list row replaces that row's
// picture, anything else opens.
#include "mainwindow/mainwindow.h"

// Qt
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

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
    listView_->setCurrentItem(listView_->topLevelItem(row));
    run([this] { showSelectedRow(); });
    if (const std::optional<int> typeCode = askDroppedDepth(mapToGlobal(at)))
        run([this, row, typeCode, path = urls.constFirst().toLocalFile().toStdString()] {
            return LoadPicture(program_, { row, path, *typeCode, CompressionQuestion(program_) });
        });
}

int MainWindow::rowAt(const QPoint& at) const
{
    const QPoint inList = listView_->viewport()->mapFrom(this, at);
    if (!listView_->isVisible() || !listView_->viewport()->rect().contains(inList))
        return -1;
    QTreeWidgetItem* item = listView_->itemAt(inList);
    return item == nullptr ? -1 : listView_->indexOfTopLevelItem(item);
}

// The entries of the Load picture sub-menu, and Cancel.
std::optional<int> MainWindow::askDroppedDepth(const QPoint& at)
{
    QMenu depths(this);
    depths.setObjectName(QStringLiteral("dropDepths"));
    for (const ReplacementMenuEntry& entry : ReplacementMenuEntries()) {
        if (entry.wholeList)
            continue;
        QAction* depth = depths.addAction(Text(program_.controls.caption(entry.name)));
        depth->setObjectName(QString::fromLatin1(entry.name));
        depth->setData(entry.typeCode);
    }
    depths.addSeparator();
    depths.addAction(Text(program_.controls.caption("Form2.Command4")))->setObjectName(QStringLiteral("cancel"));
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
