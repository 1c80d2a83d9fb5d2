// The picture list and the thumbnail grid, filled from the program's rows and
// kept in step with its marks, the filter and the selection.
#include "mainwindow/mainwindow.h"

// Qt
#include <QLineEdit>
#include <QTreeWidget>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/rowfilter.h"
#include "mainwindow/qttext.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

namespace {
QStringList ColumnTexts(const PictureRow& row)
{
    QStringList texts;
    for (const std::string& text : RowTexts(row).columns())
        texts << Text(text);
    return texts;
}

// A preview's changed rows are blue italics, apart from the bold of a loaded
// replacement and readable on a light and on a dark palette.
const QColor kPreviewChangeColour(0x1E, 0x6F, 0xD9);

// True when the bold mark changed.
bool SetRowMarks(QTreeWidgetItem& item, bool bold, bool changedInPreview)
{
    QFont font = item.font(0);
    if (font.bold() == bold && font.italic() == changedInPreview)
        return false;
    const bool boldChanged = font.bold() != bold;
    font.setBold(bold);
    font.setItalic(changedInPreview);
    const QVariant colour = changedInPreview ? QVariant(kPreviewChangeColour) : QVariant();
    for (int column = 0; column < item.columnCount(); ++column) {
        item.setFont(column, font);
        item.setData(column, Qt::ForegroundRole, colour);
    }
    return boldChanged;
}
} // namespace

void MainWindow::rebuildList()
{
    const QSignalBlocker blocker(listView_);
    listView_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(program_.rows.size()));
    for (const PictureRow& row : program_.rows) {
        auto* item = new QTreeWidgetItem(ColumnTexts(row));
        SetRowMarks(*item, row.bold, ChangedInPreview(program_, static_cast<int>(items.size())));
        items << item;
    }
    listView_->addTopLevelItems(items);
    shownMarks_.clear();
    for (int index = 0; index < static_cast<int>(program_.rows.size()); ++index)
        shownMarks_.push_back(
            { program_.rows[static_cast<std::size_t>(index)].bold, ChangedInPreview(program_, index) });
    grid_->thumbnails().rowsReplaced();
    applyFilter();
    syncSelection();
}

// Runs after every command and key: the marks shown are compared with the
// rows before any item is touched.
void MainWindow::syncRowMarks()
{
    const int count = std::min(listView_->topLevelItemCount(), static_cast<int>(program_.rows.size()));
    shownMarks_.resize(static_cast<std::size_t>(count));
    bool changed = false;
    for (int index = 0; index < count; ++index) {
        const RowMarks marks { program_.rows[static_cast<std::size_t>(index)].bold, ChangedInPreview(program_, index) };
        RowMarks& shown = shownMarks_[static_cast<std::size_t>(index)];
        if (shown == marks)
            continue;
        if (SetRowMarks(*listView_->topLevelItem(index), marks.bold, marks.changedInPreview)) {
            grid_->thumbnails().pictureChanged(index);
            changed = true;
        }
        shown = marks;
    }
    // "replaced" follows the marks.
    if (changed && !filterBox_->text().isEmpty())
        applyFilter();
}

// Hiding leaves every row in place: positions, numbered names and list-wide
// commands go by the program's rows, never by what the list shows.
void MainWindow::applyFilter()
{
    const std::string filter = filterBox_->text().toStdString();
    const int count = std::min(listView_->topLevelItemCount(), static_cast<int>(program_.rows.size()));
    for (int index = 0; index < count; ++index) {
        const bool hidden = !RowMatchesFilter(program_.rows[static_cast<std::size_t>(index)], filter);
        listView_->setRowHidden(index, QModelIndex(), hidden);
        grid_->setRowHidden(index, hidden);
    }
}

void MainWindow::syncSelection()
{
    const QSignalBlocker blocker(listView_);
    const int selected = program_.selectedRow;
    if (selected < 0 || selected >= listView_->topLevelItemCount()) {
        listView_->clearSelection();
        syncGridSelection();
        return;
    }
    QTreeWidgetItem* item = listView_->topLevelItem(selected);
    if (listView_->currentItem() != item)
        listView_->setCurrentItem(item);
    listView_->scrollToItem(item);
    syncGridSelection();
}

// A hidden grid keeps the selected cell and scrolls to it when its tab comes
// to the front: scrolling it on every key would slow the list's key
// navigation down, and a grid without a current cell would take the first
// as current when it gets the focus.
void MainWindow::syncGridSelection()
{
    const QSignalBlocker gridBlocker(grid_->selectionModel());
    const int selected = program_.selectedRow;
    if (selected < 0 || selected >= grid_->model()->rowCount()) {
        grid_->clearSelection();
        return;
    }
    const QModelIndex cell = grid_->model()->index(selected, 0);
    if (grid_->currentIndex() != cell)
        grid_->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    if (!grid_->isVisible())
        return;
    grid_->scrollTo(cell);
    // The blocked signals leave the grid unaware that its cells changed.
    grid_->viewport()->update();
}

// A thumbnail chosen by click or key is the list row chosen.
void MainWindow::gridRowChosen(const QModelIndex& cell)
{
    if (!cell.isValid())
        return;
    listView_->setCurrentItem(listView_->topLevelItem(cell.row()));
    run([this] { showSelectedRow(); });
}

// The list's current row is not always selected (after a fullflash opens, the
// first row is current but nothing is chosen): only the selection counts.
void MainWindow::showSelectedRow()
{
    const QList<QTreeWidgetItem*> selected = listView_->selectedItems();
    program_.selectedRow = selected.isEmpty() ? -1 : listView_->indexOfTopLevelItem(selected.constFirst());
    // A row that cannot be shown has said so in a message, or shows nothing.
    static_cast<void>(ShowSelectedPicture(program_));
}

} // namespace pictavo
