#include "shipment_editor/views/ContainerDrawing.h"

#include <QPainter>

#include "core/calc/FillDrawing.h"
#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "qtadapter/QtCanvas.h"

void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw)
{
    QPainter painter(&image);
    QtCanvas canvas(painter);
    draw(canvas);
}

void drawContainer(const Container& c, const spoolmar::FillResult& fill, QImage& image, int x, int y, int height,
                   int width)
{
    paintWithCanvas(image, [&](Canvas& cv) { spoolmar::drawFill(c, fill, cv, {x, y, height, width}); });
}
