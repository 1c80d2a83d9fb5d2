#pragma once
// The Map tab: the whole fullflash shown as one picture of cells, with the
// legend under it. The cells are drawn into an image once per change of the
// state or the tab's size; the screen only gets that image.

// Qt
#include <QImage>
#include <QWidget>

// std
#include <functional>

#include "app/program.h"
#include "app/statemap.h"

class QLabel;

namespace pictavo {

class MapArea;

class MapTab final : public QWidget {
public:
    // chooseRow runs for a click on a picture's cell.
    MapTab(Program& program, std::function<void(int row)> chooseRow, QWidget* parent);

    // The fullflash, its patches or the language changed: the map is drawn
    // anew when it is next shown.
    void stateChanged();
    // Only the outline of the selected entry's data moves.
    void selectionChanged();

    [[nodiscard]] const StateMap& map() const { return map_; }
    [[nodiscard]] int cellSide() const { return cellSide_; }
    [[nodiscard]] const QImage& image() const { return image_; }
    // The cell under a point of the map area; -1 for none.
    [[nodiscard]] int cellAt(const QPoint& at) const;
    void rebuildIfNeeded();
    // The legend in the language loaded.
    void relabel();

private:
    friend class MapArea;
    void rebuild();
    void draw();

    Program& program_;
    std::function<void(int)> chooseRow_;
    MapArea* area_ = nullptr;
    QLabel* legend_ = nullptr;
    StateMap map_;
    QImage image_;
    int cellSide_ = 1;
    QSize builtFor_;
    bool stale_ = true;
};

} // namespace pictavo
