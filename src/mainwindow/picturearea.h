#pragma once
// The drawing area: the picture centred in a place that scrolls, zoomed by a
// whole factor or fitted to the place. Ctrl+wheel zooms about the point
// under the mouse, dragging with the left button moves a picture larger than
// the place, and a frame shows when the area has the keyboard focus.

// Qt
#include <QImage>
#include <QPointF>
#include <QScrollArea>

// std
#include <functional>
#include <optional>

namespace pictavo {

class PictureCanvas;

class PictureArea final : public QScrollArea {
public:
    explicit PictureArea(QWidget* parent);

    // The picture as drawn at X1, background where nothing is drawn; zoom is
    // the whole factor it is shown at while Fit to window is off.
    void setPicture(QImage picture, int zoom);
    void setFitToWindow(bool fit);
    [[nodiscard]] bool fitsToWindow() const { return fit_; }
    [[nodiscard]] const QImage& picture() const { return picture_; }
    // Shown points per picture pixel: the zoom, or what Fit to window chose.
    [[nodiscard]] double scale() const { return scale_; }
    [[nodiscard]] QWidget* canvas() const;

    // Ctrl+wheel asks for the next zoom (+1 or -1); the picture point under
    // the mouse stays under it when the new picture comes.
    std::function<void(int step)> zoomStepped;
    // The right button anywhere in the area, Shift+F10 or the Menu key.
    std::function<void(QPoint global)> popupWanted;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The largest whole factor at which the picture fits the place, or the
    // smooth reduction for a picture larger than the place at X1.
    [[nodiscard]] double fittingScale() const;
    void layOut();
    [[nodiscard]] bool scrollable() const;
    bool mousePressed(const QMouseEvent& event);
    bool mouseMoved(const QMouseEvent& event);
    bool wheelTurned(const QWheelEvent& event);

    struct Anchor {
        QPointF inViewport; // where the mouse is
        QPointF inPicture; // the picture pixel under it
    };

    PictureCanvas* canvas_ = nullptr;
    QImage picture_;
    int zoom_ = 1;
    bool fit_ = false;
    double scale_ = 1.0;
    std::optional<Anchor> anchor_;
    std::optional<QPoint> dragFrom_;
    QPoint scrolledAtDragStart_;
};

} // namespace pictavo
