// The picture list and the thumbnail grid: two views of one model of the
// program's rows, filtered by the filter box, with one selection that
// follows the program's selected row.
#include "mainwindow/mainwindow.h"

// Qt
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

#include "app/pictureview.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

// The rows were read anew, or their marks or pictures changed.
void MainWindow::rowsChanged()
{
    listModel_->reload();
    syncSelection();
}

void MainWindow::applyFilter()
{
    shownRows_->setFilter(filterBox_->text().toStdString());
    syncSelection();
    syncStatusLine();
}

// Only the view in front scrolls: the other scrolls to its current cell when
// it comes to the front, so key navigation never waits on a hidden grid.
void MainWindow::syncSelection()
{
    const QModelIndex cell = shownRows_->indexOfRow(program_.selectedRow);
    if (!cell.isValid()) {
        selection_->clearSelection();
        return;
    }
    if (selection_->currentIndex() != cell || !selection_->isSelected(cell))
        selection_->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QAbstractItemView* front = tabStrip_->currentWidget() == grid_ ? static_cast<QAbstractItemView*>(grid_) : listView_;
    front->scrollTo(cell);
}

std::array<QAbstractItemView*, 2> MainWindow::pictureViews() const
{
    return { listView_, grid_ };
}

// The current cell is not always selected (after a fullflash opens, the first
// row is current but nothing is chosen): only the selection counts.
QModelIndex MainWindow::selectedCell() const
{
    const QModelIndexList selected = selection_->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.constFirst().siblingAtColumn(0);
}

int MainWindow::selectedViewRow() const
{
    return shownRows_->rowOf(selectedCell());
}

void MainWindow::showRow(int row)
{
    program_.selectedRow = row;
    // A row that cannot be shown has said so in a message, or shows nothing.
    static_cast<void>(ShowSelectedPicture(program_));
}

void MainWindow::showSelectedRow()
{
    showRow(selectedViewRow());
}

int MainWindow::rowAt(const QPoint& at) const
{
    for (const QAbstractItemView* view : pictureViews()) {
        const QPoint inView = view->viewport()->mapFrom(this, at);
        if (view->isVisible() && view->viewport()->rect().contains(inView))
            return shownRows_->rowOf(view->indexAt(inView));
    }
    return -1;
}

QPoint MainWindow::selectedRowCorner(const QAbstractItemView& view) const
{
    const QModelIndex cell = selectedCell();
    const QPoint corner = cell.isValid() ? view.visualRect(cell).bottomLeft() : QPoint(0, 0);
    return view.viewport()->mapToGlobal(corner);
}

} // namespace pictavo
