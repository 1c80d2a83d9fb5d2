#include "mainwindow/drawingarea.h"

// Qt
#include <QPainter>

#include "mainwindow/picturerenderer.h"

namespace pictavo {

DrawingArea::DrawingArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture1"));
    resize(kDrawingAreaWidth, kDrawingAreaHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Reachable by Tab, so the picture's pop-up opens from the keyboard too.
    setFocusPolicy(Qt::StrongFocus);
}

void DrawingArea::setImage(QImage image)
{
    image_ = std::move(image);
    if (!image_.isNull())
        resize(image_.size());
    update();
}

void DrawingArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (image_.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Window));
    else
        painter.drawImage(QPoint(0, 0), image_);
}

} // namespace pictavo
