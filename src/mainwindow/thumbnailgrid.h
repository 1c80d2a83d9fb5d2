#pragma once
// The Thumbnails tab: every list row as a small picture with its number, in
// a grid that scrolls. Pictures are decoded for the visible part only, a few
// at a time between events, into a scratch buffer, and kept once decoded.

// Qt
#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QTimer>

// std
#include <optional>
#include <set>
#include <unordered_map>

#include "app/program.h"
#include "picture/picturebuffer.h"

namespace pictavo {

class ThumbnailModel final : public QAbstractListModel {
public:
    explicit ThumbnailModel(const Program& program, QObject* parent);

    [[nodiscard]] int rowCount(const QModelIndex& parent) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    // The rows were read anew: every thumbnail goes.
    void rowsReplaced();
    // A row's picture changed (a replacement loaded or discarded).
    void pictureChanged(int row);

    // The thumbnail of a row, nullptr until it is decoded; a null image when
    // the row does not decode.
    [[nodiscard]] const QImage* thumbnail(int row) const;
    // Decodes one thumbnail.
    void decode(int row, QColor background);

private:
    const Program& program_;
    std::unordered_map<int, QImage> thumbnails_;
    PictureBuffer scratch_;
};

class ThumbnailGrid final : public QListView {
public:
    ThumbnailGrid(const Program& program, QColor background, QWidget* parent);

    [[nodiscard]] ThumbnailModel& thumbnails() { return model_; }
    // The delegate found no thumbnail for a row it draws.
    void request(int row);

private:
    void decodeBatch();
    [[nodiscard]] bool onScreen(int row) const;

    ThumbnailModel model_;
    QColor background_;
    std::set<int> waiting_;
    QTimer batch_;
};

} // namespace pictavo
