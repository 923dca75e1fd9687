#include "shipment_editor/views/ContainerDrawing.h"

#include <QPainter>

#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "qtadapter/QtCanvas.h"

void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw)
{
    QPainter painter(&image);
    QtCanvas canvas(painter);
    draw(canvas);
}

void drawContainer(Container& c, QImage& image, int x, int y, int height, int width)
{
    paintWithCanvas(image, [&](Canvas& cv) { c.calcula(&cv, x, y, height, width); });
}
