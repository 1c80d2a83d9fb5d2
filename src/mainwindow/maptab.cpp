/*
 * Draws the flash contents as a grid of coloured cells above a legend, and turns points on that
 * grid back into tooltips and chosen rows. A change of state only marks the map stale and asks for
 * a repaint; the paint event then works out the cells, draws them into an image and writes the
 * legend, so a hidden tab does no work. A change of selection keeps the cells and redraws just the
 * image. Drawing and hit testing share one layout, line by line from the top left, so the two must
 * change together.
 */
#include "mainwindow/maptab.h"

// Qt
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

// std
#include <algorithm>

#include "mainwindow/qttext.h"

namespace pictavo {

namespace {
QColor ColourOf(const MapCell& cell)
{
    const Rgb rgb = MapColour(cell);
    return { rgb.red, rgb.green, rgb.blue };
}

// Cells large enough to point at one and to show an outline inside; the
// block size then follows from how many fit the area.
constexpr int kCellSide = 4;
} // namespace

// The widget the map is painted on. It holds no map state of its own and reaches into the tab,
// which is also its parent, for everything it shows.
class MapArea final : public QWidget {
public:
    explicit MapArea(MapTab& tab) : QWidget(&tab), tab_(tab)
    {
        setObjectName(QStringLiteral("MapArea"));
        setMouseTracking(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // This must come before the image is drawn: stateChanged and resizing leave the old image
        // in place, and only this call replaces it.
        tab_.rebuildIfNeeded();
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.drawImage(0, 0, tab_.image());
    }

    // The number of cells follows from the area's size, so a resize needs a new map and not just a
    // repaint.
    void resizeEvent(QResizeEvent*) override { tab_.stateChanged(); }

    bool event(QEvent* event) override
    {
        // The tip depends on the cell under the mouse, so it is made here on request. Off the
        // cells a tip still showing is hidden, and the event counts as handled in both cases.
        if (event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            const int cell = tab_.cellAt(help->pos());
            if (cell < 0) {
                QToolTip::hideText();
                return true;
            }
            QToolTip::showText(
                help->globalPos(), Text(CellText(tab_.program_, tab_.map_, static_cast<std::size_t>(cell))), this);
            return true;
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int cell = tab_.cellAt(event->position().toPoint());
        if (cell < 0 || event->button() != Qt::LeftButton || !tab_.program_.flash.isOpen())
            return;
        const int row = CellRow(tab_.map_, static_cast<std::size_t>(cell), tab_.program_.flash.file->size());
        // A negative row means that the cell leads to no row, and the click then does nothing.
        if (row >= 0)
            tab_.chooseRow_(row);
    }

private:
    MapTab& tab_;
};

// The area takes all spare height and the legend only what its wrapped text needs. Nothing is
// drawn yet: stale_ starts out true, so the first paint builds the map. chooseRow is later called
// without a check, so it must not be empty.
MapTab::MapTab(Program& program, std::function<void(int row)> chooseRow, QWidget* parent)
    : QWidget(parent), program_(program), chooseRow_(std::move(chooseRow))
{
    setObjectName(QStringLiteral("Map"));
    auto* layout = new QVBoxLayout(this);
    area_ = new MapArea(*this);
    legend_ = new QLabel(this);
    legend_->setObjectName(QStringLiteral("MapLegend"));
    legend_->setWordWrap(true);
    // The legend is built as HTML, so every plain text put into it has to be escaped first.
    legend_->setTextFormat(Qt::RichText);
    layout->addWidget(area_, 1);
    layout->addWidget(legend_);
}

void MapTab::stateChanged()
{
    stale_ = true;
    area_->update();
}

void MapTab::selectionChanged()
{
    // A stale map no longer matches the program's data, so it is left for the next paint to
    // rebuild.
    if (stale_ || !program_.flash.isOpen())
        return;
    map_.selected = SelectedPictureBytes(program_, map_.pictures);
    draw();
    area_->update();
}

void MapTab::rebuildIfNeeded()
{
    if (stale_ || builtFor_ != area_->size())
        rebuild();
}

void MapTab::rebuild()
{
    // Both marks are set before the early return, so a closed flash or an empty area is not built
    // again at each paint.
    stale_ = false;
    builtFor_ = area_->size();
    map_ = {};
    image_ = QImage();
    if (!program_.flash.isOpen() || area_->width() <= 0 || area_->height() <= 0) {
        relabel();
        return;
    }
    cellSide_ = kCellSide;
    // An area of 403 by 90 points gives 100 by 22 cells of side 4, and the rest at the right and
    // bottom keeps the background. An area narrower than one cell still asks for one.
    map_ = MapOfState(program_, std::max(1, area_->width() / kCellSide), std::max(1, area_->height() / kCellSide));
    draw();
    relabel();
}

// Paints the whole image from map_, outlines included. The flash must be open, which both callers
// check, because its size is read here.
void MapTab::draw()
{
    const FlashMap& map = map_.map;
    if (map.width <= 0 || map.height <= 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(map.width * cellSide_, map.height * cellSide_, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the last line of cells may be shorter than the map's
    // width, so the ground is filled first.
    image_.fill(palette().window().color());
    QPainter painter(&image_);
    const std::int64_t size = program_.flash.file->size();
    for (std::size_t cell = 0; cell < map.cells.size(); ++cell) {
        const QRect place(static_cast<int>(cell % static_cast<std::size_t>(map.width)) * cellSide_,
            static_cast<int>(cell / static_cast<std::size_t>(map.width)) * cellSide_, cellSide_, cellSide_);
        painter.fillRect(place, ColourOf(map.cells[cell]));
        if (!CellSelected(map_, cell, size))
            continue;
        // The outline stands inside the cell, so the cell's colour still shows
        // where there is room for both.
        if (cellSide_ >= 4) {
            painter.setPen(Qt::black);
            // A one-point pen draws one point past the rectangle's width and height, so the
            // rectangle is made one smaller. A cell of side 4 keeps 2 by 2 points of its colour
            // inside.
            painter.drawRect(place.adjusted(0, 0, -1, -1));
        } else {
            painter.fillRect(place, Qt::black);
        }
    }
}

void MapTab::relabel()
{
    if (!program_.flash.isOpen()) {
        legend_->clear();
        return;
    }
    QString legend = Text(BlockSizeText(program_, map_)).toHtmlEscaped();
    std::vector<MapCell> kinds
        = { { MapKind::Table, 0 }, { MapKind::PictureData, 0 }, { MapKind::Erased, 0 }, { MapKind::Other, 0 } };
    // Each patch gets its own entry, and its index in map_.patches goes into the cell as it does
    // for ColourOf and KindText below.
    for (std::size_t patch = 0; patch < map_.patches.size(); ++patch)
        kinds.push_back({ MapKind::Patch, static_cast<int>(patch) });
    kinds.push_back({ MapKind::Conflict, 0 });
    for (const MapCell& kind : kinds)
        legend += QStringLiteral("&nbsp;&nbsp; <span style=\"color:%1\">&#9632;</span>&nbsp;%2")
                      .arg(ColourOf(kind).name(), Text(KindText(program_, map_, kind)).toHtmlEscaped());
    legend += QStringLiteral("&nbsp;&nbsp; &#9633;&nbsp;%1").arg(Text(program_.text("str_MapSel")).toHtmlEscaped());
    legend_->setText(legend);
}

int MapTab::cellAt(const QPoint& at) const
{
    const FlashMap& map = map_.map;
    // Negative points are turned away before the division, which rounds towards zero: -3 / 4 would
    // be column 0.
    if (map.width <= 0 || at.x() < 0 || at.y() < 0)
        return -1;
    const int column = at.x() / cellSide_;
    const int line = at.y() / cellSide_;
    if (column >= map.width || line >= map.height)
        return -1;
    const std::size_t cell
        = static_cast<std::size_t>(line) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(column);
    return cell < map.cells.size() ? static_cast<int>(cell) : -1;
}

} // namespace pictavo
