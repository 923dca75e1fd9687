/*
 * Draws a container into a QImage. When the figures are marked trusted, a QPainter is wrapped in a
 * QtCanvas and the core drawFill paints the fill; otherwise "invalid" is written in red bold
 * across the rectangle.
 */
#include "shipment_editor/views/ContainerDrawing.h"

#include <QPainter>

#include "core/calc/FillDrawing.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "qtadapter/QtCanvas.h"
#include "qtadapter/QtTranslation.h"

void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw)
{
    // The painter lives only for this call, so painting on the image ends when draw returns.
    QPainter painter(&image);
    QtCanvas canvas(painter);
    draw(canvas);
}

void drawContainer(const Container& c, const spoolmar::FillResult& fill, QImage& image, int x, int y, int height,
                   int width)
{
    // Height comes before width here and in the rectangle handed to drawFill.
    paintWithCanvas(image, [&](Canvas& cv) { spoolmar::drawFill(c, fill, cv, {x, y, height, width}); });
}

void drawContainer(const Container& c, const spoolmar::ContainerFigures& figures, QImage& image, int x, int y,
                   int height, int width)
{
    if (figures.trusted) {
        drawContainer(c, figures.fill, image, x, y, height, width);
        return;
    }
    QPainter painter(&image);
    QFont f = painter.font();
    f.setPointSize(16);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor(0xB1, 0, 0));
    // QRect takes width before height, the reverse of this function's parameter order.
    painter.drawText(QRect(x, y, width, height), Qt::AlignCenter, qtr("invalid"));
}
