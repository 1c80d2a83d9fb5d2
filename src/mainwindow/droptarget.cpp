// Files dropped on the window: one picture on a row of the list or the grid
// replaces that row's picture, one patch offers to be checked, previewed or
// have its pictures extracted, anything else opens.
#include "mainwindow/mainwindow.h"

// Qt
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>

#include "app/edithistory.h"
#include "app/extractioncommands.h"
#include "app/filemenu.h"
#include "app/installedpatches.h"
#include "app/patchcheckcommands.h"
#include "app/pictureendings.h"
#include "app/replacementcommands.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/qttext.h"

namespace pictavo {

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    dragFilesOver(event->mimeData()->urls(), event->position().toPoint());
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* /*event*/)
{
    dragEnded();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    dragEnded();
    dropFiles(urls, event->position().toPoint());
}

namespace {
constexpr int kDropTargetAlpha = 96;

// The one local file of a drop whose name passes the test; nullopt for none.
std::optional<std::string> OneFileNamed(const QList<QUrl>& urls, bool (*kind)(const std::string&))
{
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    std::string path = urls.constFirst().toLocalFile().toStdString();
    if (!kind(path))
        return std::nullopt;
    return path;
}

bool IsPatchName(const std::string& path)
{
    return LowerCaseEnding(path) == ".vkp";
}
} // namespace

// A drop on a row is Load picture for it, so it lands only where Load picture
// could replace the row.
int MainWindow::replacedRowAt(const QList<QUrl>& urls, const QPoint& at) const
{
    if (!OneFileNamed(urls, IsReplacementPictureName))
        return -1;
    const int row = rowAt(at);
    return row >= 0 && CanReplace(program_, row) ? row : -1;
}

// The highlight colour, faint enough to tell the target from the selection.
void MainWindow::dragFilesOver(const QList<QUrl>& urls, const QPoint& at)
{
    QColor target = palette().color(QPalette::Highlight);
    target.setAlpha(kDropTargetAlpha);
    listModel_->setDropTarget(replacedRowAt(urls, at), target);
}

void MainWindow::dragEnded()
{
    listModel_->setDropTarget(-1, {});
}

void MainWindow::dropFiles(const QList<QUrl>& urls, const QPoint& at)
{
    if (const std::optional<std::string> patch = OneFileNamed(urls, IsPatchName)) {
        offerDroppedPatch(*patch, mapToGlobal(at));
        return;
    }
    const int row = rowAt(at);
    if (row < 0 || !OneFileNamed(urls, IsReplacementPictureName) || !program_.flash.isOpen()) {
        openDroppedFiles(urls);
        return;
    }
    if (!CanReplace(program_, row))
        return;
    run([this, row] { showRow(row); });
    if (const std::optional<int> typeCode = askDroppedDepth(mapToGlobal(at)))
        run([this, row, typeCode, path = urls.constFirst().toLocalFile().toStdString()] {
            return program_.history.record(program_, ControlId::LoadPicture, [&] {
                return LoadPicture(program_, { row, path, *typeCode, CompressionQuestion(program_) });
            });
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

void MainWindow::offerDroppedPatch(const std::string& path, const QPoint& at)
{
    refresh();
    droppedPatch_ = path;
    menus_.menu(ControlId::PatchPopup)->exec(at);
    droppedPatch_.reset();
}

CommandResult MainWindow::runOnPatch(ControlId entry)
{
    switch (entry) {
    case ControlId::PatchPopupCheck:
        return droppedPatch_ ? CheckPatchFile(program_, *droppedPatch_) : CheckPatch(program_);
    case ControlId::PatchPopupInstall:
        if (!droppedPatch_)
            return openInstalledPatches();
        return InstallPatches(program_, WithPatchesAdded(program_, { *droppedPatch_ }));
    default:
        return droppedPatch_ ? AskExtractFromGraphPatchFile(program_, *droppedPatch_)
                             : AskExtractFromGraphPatch(program_);
    }
}

void MainWindow::openDroppedFiles(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            run([this, path = url.toLocalFile().toStdString()] { return OpenChosenFile(program_, path); });
}

} // namespace pictavo
