#pragma once
// The persistent raster of the drawing area.

// Qt
#include <QImage>
#include <QWidget>

namespace pictavo {

class DrawingArea final : public QWidget {
public:
    explicit DrawingArea(QWidget* parent);
    void setImage(QImage image);
    [[nodiscard]] const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace pictavo
