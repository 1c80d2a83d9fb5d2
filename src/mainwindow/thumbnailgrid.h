#pragma once
// The Thumbnails tab: every row of the filtered picture list as a small
// picture with its number, in a grid that scrolls, marked as the list marks
// it. Pictures are decoded for the visible part only, a few at a time between
// events, and kept once decoded. Ctrl+wheel makes the cells larger or
// smaller.

// Qt
#include <QColor>
#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

// std
#include <cstddef>
#include <set>

namespace pictavo {

class PictureFilterModel;
class PictureListModel;

class ThumbnailGrid final : public QListView {
public:
    ThumbnailGrid(PictureListModel& rows, PictureFilterModel& shown, QWidget* parent);

    // The delegate found no thumbnail for a cell it draws.
    void request(const QModelIndex& cell);

    // A long list is laid out a part at a time: a cell not laid out yet is
    // scrolled to once the layout reaches it.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override;

    // The side of the square a thumbnail is fitted into, in points.
    [[nodiscard]] int thumbnailSide() const { return kThumbnailSides[sideStep_]; }
    // One step larger (+1) or smaller (-1), within the sizes offered.
    void stepThumbnailSide(int step);

    static constexpr int kThumbnailSides[] = { 32, 48, 64, 96, 128, 160 };

protected:
    void updateGeometries() override;
    void wheelEvent(QWheelEvent* event) override;
    // Thumbnails are blended against the cells' colour: a new palette (a dark
    // one) makes them again.
    void changeEvent(QEvent* event) override;

private:
    void decodeBatch();
    [[nodiscard]] bool onScreen(const QModelIndex& cell) const;

    PictureListModel& rows_;
    PictureFilterModel& shown_;
    std::set<int> waiting_; // program rows
    QTimer batch_;
    QPersistentModelIndex pendingScroll_;
    ScrollHint pendingHint_ = EnsureVisible;
    std::size_t sideStep_ = 2;
};

} // namespace pictavo
