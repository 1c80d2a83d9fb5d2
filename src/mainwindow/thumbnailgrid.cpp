#include "mainwindow/thumbnailgrid.h"

// Qt
#include <QPainter>
#include <QStyledItemDelegate>

#include "mainwindow/picturelistmodel.h"

namespace pictavo {

namespace {
constexpr int kThumbnailSide = 64;
constexpr int kFrameSide = kThumbnailSide + 4;
constexpr int kCellWidth = kFrameSide + 10;
constexpr int kCellHeight = kFrameSide + 24;
// Enough to fill a screen of cells between two events, few enough that
// scrolling never waits on a long batch.
constexpr int kBatchSize = 6;
constexpr int kLayoutBatch = 250;
const QColor kReplacedMark(208, 112, 0);

class ThumbnailDelegate final : public QStyledItemDelegate {
public:
    explicit ThumbnailDelegate(ThumbnailGrid& grid) : QStyledItemDelegate(&grid), grid_(grid) { }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return { kCellWidth, kCellHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        if (option.state & QStyle::State_Selected)
            painter->fillRect(cell, option.palette.highlight());
        const QRect frame(cell.left() + (cell.width() - kFrameSide) / 2, cell.top() + 2, kFrameSide, kFrameSide);
        const bool replaced = index.data(Qt::FontRole).value<QFont>().bold();
        painter->setPen(QPen(replaced ? kReplacedMark : option.palette.mid().color(), replaced ? 2 : 1));
        painter->drawRect(frame.adjusted(0, 0, -1, -1));
        const QVariant thumbnail = index.data(PictureListModel::ThumbnailRole);
        if (!thumbnail.isValid()) {
            grid_.request(index);
        } else if (const QImage image = thumbnail.value<QImage>(); !image.isNull()) {
            const QPoint corner = frame.center() - QPoint(image.width() / 2, image.height() / 2) + QPoint(1, 1);
            painter->drawImage(corner, image);
        }
        QFont font = option.font;
        font.setBold(replaced);
        painter->setFont(font);
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::WindowText));
        const QRect label(cell.left(), frame.bottom() + 2, cell.width(), cell.bottom() - frame.bottom() - 2);
        painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }

private:
    ThumbnailGrid& grid_;
};
} // namespace

ThumbnailGrid::ThumbnailGrid(PictureListModel& rows, PictureFilterModel& shown, QColor background, QWidget* parent)
    : QListView(parent), rows_(rows), shown_(shown), background_(background)
{
    setObjectName(QStringLiteral("Thumbnails"));
    setModel(&shown_);
    setItemDelegate(new ThumbnailDelegate(*this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    // A table of thousands is laid out a part at a time, so opening one
    // never waits on the grid.
    setLayoutMode(QListView::Batched);
    setBatchSize(kLayoutBatch);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setGridSize(QSize(kCellWidth, kCellHeight));
    batch_.setSingleShot(true);
    batch_.setInterval(0);
    connect(&batch_, &QTimer::timeout, this, [this] { decodeBatch(); });
}

void ThumbnailGrid::request(const QModelIndex& cell)
{
    const int row = shown_.rowOf(cell);
    if (row < 0)
        return;
    waiting_.insert(row);
    batch_.start();
}

void ThumbnailGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    pendingScroll_ = QPersistentModelIndex();
    if (index.isValid() && !visualRect(index).isValid()) {
        pendingScroll_ = index;
        pendingHint_ = hint;
        return;
    }
    QListView::scrollTo(index, hint);
}

// Runs when a layout has ended, the batched one too.
void ThumbnailGrid::updateGeometries()
{
    QListView::updateGeometries();
    if (pendingScroll_.isValid() && visualRect(pendingScroll_).isValid()) {
        const QModelIndex cell = pendingScroll_;
        pendingScroll_ = QPersistentModelIndex();
        QListView::scrollTo(cell, pendingHint_);
    }
}

bool ThumbnailGrid::onScreen(const QModelIndex& cell) const
{
    return cell.isValid() && visualRect(cell).intersects(viewport()->rect());
}

// Rows scrolled away or filtered out meanwhile wait until they are drawn
// again.
void ThumbnailGrid::decodeBatch()
{
    int decoded = 0;
    while (!waiting_.empty() && decoded < kBatchSize) {
        const int row = *waiting_.begin();
        waiting_.erase(waiting_.begin());
        if (rows_.hasThumbnail(row) || !onScreen(shown_.indexOfRow(row)))
            continue;
        rows_.decodeThumbnail(row, background_, kThumbnailSide);
        ++decoded;
    }
    if (!waiting_.empty())
        batch_.start();
}

} // namespace pictavo
