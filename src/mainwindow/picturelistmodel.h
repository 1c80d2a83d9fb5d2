#pragma once
// The picture list as Qt's views see it: one row per program row with its
// seven column texts, the marks as font and colour, the picture description
// as its tooltip, and a thumbnail once one is decoded; and the filter box's view of it. The list and the thumbnail
// grid show the same filtered model, so an index means one row in both.

// Qt
#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <QSortFilterProxyModel>

// std
#include <string>
#include <unordered_map>

#include "app/program.h"
#include "picture/picturebuffer.h"

namespace pictavo {

class PictureListModel final : public QAbstractTableModel {
public:
    // The decoration of a row in the thumbnail grid: a QImage once the row is
    // decoded (a null one when it does not decode), nothing before.
    static constexpr int ThumbnailRole = Qt::UserRole;

    explicit PictureListModel(const Program& program, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The rows were read anew, or their marks or pictures changed: every
    // thumbnail goes.
    void reload();
    // The thumbnails go and are decoded again as they are drawn, at another
    // size; the rows and the selection stay.
    void forgetThumbnails();

    // The row a drop would land on, drawn on the colour given; -1 for none.
    void setDropTarget(int row, QColor colour);

    [[nodiscard]] bool hasThumbnail(int row) const { return thumbnails_.contains(row); }
    // Decodes one row's thumbnail, fit into side x side points on the
    // background the grid draws.
    void decodeThumbnail(int row, QColor background, int side);

private:
    const Program& program_;
    std::unordered_map<int, QImage> thumbnails_;
    int dropTarget_ = -1;
    QColor dropColour_;
    // Decoding for a thumbnail or a tooltip leaves nothing behind that a
    // reader of the model sees.
    mutable PictureBuffer scratch_;
};

// The rows that fit the filter box, in the list's order. Hiding leaves every
// row in place: positions, numbered names and list-wide commands go by the
// program's rows, never by what the views show.
class PictureFilterModel final : public QSortFilterProxyModel {
public:
    PictureFilterModel(const Program& program, PictureListModel& rows, QObject* parent);

    void setFilter(std::string filter);

    // The view index of a program row; invalid for none or a hidden row.
    [[nodiscard]] QModelIndex indexOfRow(int row) const;
    // The program row of a view index; -1 for none.
    [[nodiscard]] int rowOf(const QModelIndex& index) const;

protected:
    [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const Program& program_;
    std::string filter_;
};

} // namespace pictavo
