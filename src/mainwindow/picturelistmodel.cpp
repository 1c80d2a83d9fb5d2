/*
 * Offers the program's rows to the views as a flat table, with a filter model on top that hides
 * rows and translates between shown and program row numbers. The table copies no rows: it reads
 * them from the program at each request, so reload has to follow whenever they change. What it
 * keeps itself is a cache of thumbnails and the row marked as drop target. Thumbnails are made
 * only by decodeThumbnail, and data merely looks them up.
 */
#include "mainwindow/picturelistmodel.h"

// Qt
#include <QColor>
#include <QFont>

// std
#include <utility>

#include "app/fullflashcommands.h"
#include "app/pictureview.h"
#include "app/rowfilter.h"
#include "app/rowpicture.h"
#include "mainwindow/picturerenderer.h"
#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
// Rows the installed patches change are blue italics, apart from the bold of a loaded
// replacement and readable on a light and on a dark palette.
const QColor kInstalledChangeColour(0x1E, 0x6F, 0xD9);
// Rows that differ in the compared fullflash are purple and underlined.
const QColor kComparedDifferenceColour(0x9C, 0x27, 0xB0);

const auto kColumnCount = static_cast<int>(kPictureListColumns.size());
} // namespace

PictureListModel::PictureListModel(const Program& program, QObject* parent)
    : QAbstractTableModel(parent), program_(program)
{
}

int PictureListModel::rowCount(const QModelIndex& parent) const
{
    // Qt asks for the children of a cell in the same way; a flat table must answer none.
    return parent.isValid() ? 0 : static_cast<int>(program_.rows.size());
}

int PictureListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const
{
    const PictureRow* row = program_.row(index.row());
    // The column is checked here because it indexes the row's texts below.
    if (row == nullptr || index.column() < 0 || index.column() >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return Text(RowTexts(*row).columns()[static_cast<std::size_t>(index.column())]);
    case Qt::FontRole: {
        QFont font;
        font.setBold(program_.replacements.marked(row->position));
        // The three marks are independent, so one row can be bold, italic and underlined at once.
        font.setItalic(ChangedByInstalledPatches(program_, index.row()));
        font.setUnderline(DiffersInComparison(program_, index.row()));
        return font;
    }
    case Qt::BackgroundRole:
        return index.row() == dropTarget_ ? QVariant(dropColour_) : QVariant();
    case Qt::ToolTipRole:
        // decodeThumbnail passes the same scratch_ along, so nothing may count on its contents
        // from one call to the next.
        return Text(RowDescription(program_, index.row(), scratch_));
    case Qt::ForegroundRole:
        // There is room for one colour only, so the installed change wins over the comparison; the
        // underline still shows the latter.
        if (ChangedByInstalledPatches(program_, index.row()))
            return QVariant(kInstalledChangeColour);
        return DiffersInComparison(program_, index.row()) ? QVariant(kComparedDifferenceColour) : QVariant();
    case ThumbnailRole: {
        const auto found = thumbnails_.find(index.row());
        // An empty value means not decoded yet, while a null image means that decoding was tried
        // and failed.
        return found == thumbnails_.end() ? QVariant() : QVariant(found->second);
    }
    default:
        return {};
    }
}

QVariant PictureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount)
        return {};
    return QString::fromLatin1(kPictureListColumns[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags PictureListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Thumbnails are kept by row number, so after the rows change they could belong to other pictures
// and have to go. The reset also makes the filter model read all rows again.
void PictureListModel::reload()
{
    beginResetModel();
    thumbnails_.clear();
    endResetModel();
}

void PictureListModel::setDropTarget(int row, QColor colour)
{
    // Only the row is compared: a new colour for the same row is not taken over.
    if (row == dropTarget_)
        return;
    const int before = std::exchange(dropTarget_, row);
    dropColour_ = colour;
    // Both the row left and the row entered need repainting. Going from 3 to 7 reports both; a
    // value such as -1, for no target, is passed over.
    for (const int changed : { before, row })
        if (changed >= 0 && changed < rowCount({}))
            emit dataChanged(index(changed, 0), index(changed, kColumnCount - 1), { Qt::BackgroundRole });
}

// Gentler than reload: the rows stay valid, so only the thumbnails are reported as changed and the
// views keep their selection.
void PictureListModel::forgetThumbnails()
{
    thumbnails_.clear();
    if (rowCount({}) > 0)
        emit dataChanged(index(0, 0), index(rowCount({}) - 1, 0), { ThumbnailRole });
}

void PictureListModel::decodeThumbnail(int row, QColor background, int side)
{
    if (program_.row(row) == nullptr)
        return;
    // A failed decode is stored as a null image, which keeps the row apart from those still to be
    // decoded.
    thumbnails_[row]
        = DecodeRowPicture(program_, row, scratch_) ? RenderThumbnail(scratch_, background, side) : QImage();
    emit dataChanged(index(row, 0), index(row, 0), { ThumbnailRole });
}

PictureFilterModel::PictureFilterModel(const Program& program, PictureListModel& rows, QObject* parent)
    : QSortFilterProxyModel(parent), program_(program)
{
    // A decoded thumbnail changes nothing the filter reads; new rows and a new
    // filter text, which do, refilter on their own.
    setDynamicSortFilter(false);
    setSourceModel(&rows);
}

void PictureFilterModel::setFilter(std::string filter)
{
    // Filtering goes through all rows again, so an unchanged text is spared that.
    if (filter == filter_)
        return;
    filter_ = std::move(filter);
    invalidateRowsFilter();
}

QModelIndex PictureFilterModel::indexOfRow(int row) const
{
    // A row that the filter hides, or that does not exist, gives an invalid index.
    return mapFromSource(sourceModel()->index(row, 0));
}

// The way back from indexOfRow, for a cell in whichever column; an invalid index gives -1.
int PictureFilterModel::rowOf(const QModelIndex& index) const
{
    const QModelIndex source = mapToSource(index);
    return source.isValid() ? source.row() : -1;
}

bool PictureFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const PictureRow* row = sourceParent.isValid() ? nullptr : program_.row(sourceRow);
    // The replacement mark counts in the match as well as the row, so a change of marks needs the
    // model's reload to be filtered anew.
    return row != nullptr && RowMatchesFilter(*row, program_.replacements.marked(row->position), filter_);
}

} // namespace pictavo
