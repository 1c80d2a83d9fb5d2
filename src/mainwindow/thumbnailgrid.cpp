#include "mainwindow/thumbnailgrid.h"

// Qt
#include <QPainter>
#include <QStyledItemDelegate>

#include "app/rowpicture.h"
#include "mainwindow/picturerenderer.h"

namespace pictavo {

namespace {
constexpr int kThumbnailSide = 64;
constexpr int kFrameSide = kThumbnailSide + 4;
constexpr int kCellWidth = kFrameSide + 10;
constexpr int kCellHeight = kFrameSide + 24;
// Enough to fill a screen of cells between two events, few enough that
// scrolling never waits on a long batch.
constexpr int kBatchSize = 6;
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
        if (const QImage* image = grid_.thumbnails().thumbnail(index.row())) {
            if (!image->isNull()) {
                const QPoint corner = frame.center() - QPoint(image->width() / 2, image->height() / 2) + QPoint(1, 1);
                painter->drawImage(corner, *image);
            }
        } else {
            grid_.request(index.row());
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

ThumbnailModel::ThumbnailModel(const Program& program, QObject* parent) : QAbstractListModel(parent), program_(program)
{
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(program_.rows.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    const PictureRow* row = program_.row(index.row());
    if (row == nullptr)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(RowNumberText(row->position));
    if (role == Qt::FontRole) {
        QFont font;
        font.setBold(row->bold);
        return font;
    }
    return {};
}

void ThumbnailModel::rowsReplaced()
{
    beginResetModel();
    thumbnails_.clear();
    endResetModel();
}

void ThumbnailModel::pictureChanged(int row)
{
    thumbnails_.erase(row);
    emit dataChanged(index(row), index(row));
}

const QImage* ThumbnailModel::thumbnail(int row) const
{
    const auto found = thumbnails_.find(row);
    return found == thumbnails_.end() ? nullptr : &found->second;
}

void ThumbnailModel::decode(int row, QColor background)
{
    thumbnails_[row]
        = DecodeRowPicture(program_, row, scratch_) ? RenderThumbnail(scratch_, background, kThumbnailSide) : QImage();
    emit dataChanged(index(row), index(row));
}

ThumbnailGrid::ThumbnailGrid(const Program& program, QColor background, QWidget* parent)
    : QListView(parent), model_(program, this), background_(background)
{
    setObjectName(QStringLiteral("Thumbnails"));
    setModel(&model_);
    setItemDelegate(new ThumbnailDelegate(*this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setWrapping(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setGridSize(QSize(kCellWidth, kCellHeight));
    batch_.setSingleShot(true);
    batch_.setInterval(0);
    connect(&batch_, &QTimer::timeout, this, [this] { decodeBatch(); });
}

void ThumbnailGrid::request(int row)
{
    waiting_.insert(row);
    batch_.start();
}

bool ThumbnailGrid::onScreen(int row) const
{
    return !isRowHidden(row) && visualRect(model_.index(row)).intersects(viewport()->rect());
}

// Rows scrolled away meanwhile wait until they are drawn again.
void ThumbnailGrid::decodeBatch()
{
    int decoded = 0;
    while (!waiting_.empty() && decoded < kBatchSize) {
        const int row = *waiting_.begin();
        waiting_.erase(waiting_.begin());
        if (model_.thumbnail(row) != nullptr || !onScreen(row))
            continue;
        model_.decode(row, background_);
        ++decoded;
    }
    if (!waiting_.empty())
        batch_.start();
}

} // namespace pictavo
