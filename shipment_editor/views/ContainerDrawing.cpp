#include "shipment_editor/views/ContainerDrawing.h"

#include "core/containers/Container.h"
#include "core/draw/Canvas.h"

#if __has_include("qtadapter/QtCanvas.h")
#include <QPainter>

#include "qtadapter/QtCanvas.h"
#define SPOOLMAR_HAVE_QTCANVAS 1
#endif

void paintWithCanvas(QImage& image, const std::function<void(Canvas&)>& draw)
{
#ifdef SPOOLMAR_HAVE_QTCANVAS
    QPainter painter(&image);
    QtCanvas canvas(painter);
    draw(canvas);
#else
    (void)image;
    (void)draw;
#endif
}

void drawContainer(Container& c, QImage& image, int x, int y, int height, int width)
{
#ifdef SPOOLMAR_HAVE_QTCANVAS
    paintWithCanvas(image, [&](Canvas& cv) { c.calcula(&cv, x, y, height, width); });
#else
    (void)image;
    c.calcula(nullptr, x, y, height, width);
#endif
}
