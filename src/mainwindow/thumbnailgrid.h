#pragma once
// The Thumbnails tab: every row of the filtered picture list as a small
// picture with its number, in a grid that scrolls. Pictures are decoded for
// the visible part only, a few at a time between events, and kept once
// decoded.

// Qt
#include <QColor>
#include <QListView>
#include <QPersistentModelIndex>
#include <QTimer>

// std
#include <set>

namespace pictavo {

class PictureFilterModel;
class PictureListModel;

class ThumbnailGrid final : public QListView {
public:
    ThumbnailGrid(PictureListModel& rows, PictureFilterModel& shown, QColor background, QWidget* parent);

    // The delegate found no thumbnail for a cell it draws.
    void request(const QModelIndex& cell);

    // A long list is laid out a part at a time: a cell not laid out yet is
    // scrolled to once the layout reaches it.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override;

protected:
    void updateGeometries() override;

private:
    void decodeBatch();
    [[nodiscard]] bool onScreen(const QModelIndex& cell) const;

    PictureListModel& rows_;
    PictureFilterModel& shown_;
    QColor background_;
    std::set<int> waiting_; // program rows
    QTimer batch_;
    QPersistentModelIndex pendingScroll_;
    ScrollHint pendingHint_ = EnsureVisible;
};

} // namespace pictavo
