#include "mainwindow/thumbnailgrid.h"

// Qt
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

// std
#include <algorithm>

#include "mainwindow/picturelistmodel.h"

namespace pictavo {

namespace {
// A frame around the thumbnail, room beside it and for the number below.
QSize CellSize(int side)
{
    const int frame = side + 4;
    return { frame + 10, frame + 24 };
}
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
        return CellSize(grid_.thumbnailSide());
    }

    // A replaced row's frame is bold and orange; a row the installed patches
    // change has its frame and number in the colour and italics the list
    // gives it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect cell = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(cell, option.palette.highlight());
        if (const QVariant dropTarget = index.data(Qt::BackgroundRole); dropTarget.isValid())
            painter->fillRect(cell, dropTarget.value<QColor>());
        const int frameSide = grid_.thumbnailSide() + 4;
        const QRect frame(cell.left() + (cell.width() - frameSide) / 2, cell.top() + 2, frameSide, frameSide);
        const QFont rowFont = index.data(Qt::FontRole).value<QFont>();
        const bool replaced = rowFont.bold();
        const QVariant previewMark = index.data(Qt::ForegroundRole);
        const QColor frameColour = replaced ? kReplacedMark
            : previewMark.isValid()         ? previewMark.value<QColor>()
                                            : option.palette.mid().color();
        painter->setPen(QPen(frameColour, replaced || previewMark.isValid() ? 2 : 1));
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
        font.setItalic(rowFont.italic());
        painter->setFont(font);
        painter->setPen(selected        ? option.palette.color(QPalette::HighlightedText)
                : previewMark.isValid() ? previewMark.value<QColor>()
                                        : option.palette.color(QPalette::WindowText));
        const QRect label(cell.left(), frame.bottom() + 2, cell.width(), cell.bottom() - frame.bottom() - 2);
        painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }

private:
    ThumbnailGrid& grid_;
};
} // namespace

ThumbnailGrid::ThumbnailGrid(PictureListModel& rows, PictureFilterModel& shown, QWidget* parent)
    : QListView(parent), rows_(rows), shown_(shown)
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
    setGridSize(CellSize(thumbnailSide()));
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

void ThumbnailGrid::stepThumbnailSide(int step)
{
    const std::size_t last = std::size(kThumbnailSides) - 1;
    const std::size_t next = step > 0 ? std::min(sideStep_ + 1, last) : sideStep_ == 0 ? 0 : sideStep_ - 1;
    if (next == sideStep_)
        return;
    sideStep_ = next;
    setGridSize(CellSize(thumbnailSide()));
    waiting_.clear();
    rows_.forgetThumbnails();
    if (currentIndex().isValid())
        scrollTo(currentIndex(), EnsureVisible);
}

// Ctrl+wheel sizes the cells as in every picture viewer; the plain wheel
// scrolls.
void ThumbnailGrid::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QListView::wheelEvent(event);
        return;
    }
    stepThumbnailSide(event->angleDelta().y() > 0 ? 1 : -1);
    event->accept();
}

void ThumbnailGrid::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    waiting_.clear();
    rows_.forgetThumbnails();
    viewport()->update();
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
        rows_.decodeThumbnail(row, viewport()->palette().color(viewport()->backgroundRole()), thumbnailSide());
        ++decoded;
    }
    if (!waiting_.empty())
        batch_.start();
}

} // namespace pictavo
