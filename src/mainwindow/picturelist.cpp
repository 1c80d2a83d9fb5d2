// The picture list and the thumbnail grid: two views of one model of the
// program's rows, filtered by the filter box, with one selection that
// follows the program's selected row.
#include "mainwindow/mainwindow.h"

// Qt
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>

// std
#include <algorithm>
#include <array>

#include "app/pictureview.h"
#include "mainwindow/picturelistmodel.h"
#include "mainwindow/qttext.h"
#include "mainwindow/thumbnailgrid.h"

namespace pictavo {

// The rows were read anew, or their marks or pictures changed.
void MainWindow::rowsChanged()
{
    listModel_->reload();
    fitListToColumns();
    syncSelection();
}

// Measuring each column's texts spares laying out every row; they are
// measured bold, as a replaced row is drawn, so no mark widens a column.
void MainWindow::fitListToColumns()
{
    QFont bold = listView_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    std::array<int, kPictureListColumns.size()> widest {};
    for (const PictureRow& row : program_.rows) {
        const auto texts = RowTexts(row).columns();
        for (std::size_t column = 0; column < texts.size(); ++column)
            widest[column] = std::max(widest[column], metrics.horizontalAdvance(Text(texts[column])));
    }
    // The item delegate's space on either side of a text.
    const int margins = 2 * (listView_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, listView_) + 1);
    int columns = 0;
    for (std::size_t column = 0; column < widest.size(); ++column) {
        const int section = static_cast<int>(column);
        const int width = std::max(listView_->header()->sectionSizeHint(section), widest[column] + margins);
        listView_->setColumnWidth(section, width);
        columns += width;
    }
    // The scroll bar's own size hint is empty until it is first shown.
    const int scrollBar = listView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, listView_);
    const int listWidth = columns + 2 * listView_->frameWidth() + scrollBar;
    if (listView_->minimumWidth() == listWidth)
        return;
    listView_->setMinimumWidth(listWidth);
    giveListItsColumnsWidth(splitter_->width());
}

void MainWindow::giveListItsColumnsWidth(int splitterWidth)
{
    const int list = tabStrip_->minimumSizeHint().width();
    splitter_->setSizes({ splitterWidth - splitter_->handleWidth() - list, list });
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
