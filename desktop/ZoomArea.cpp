/*
 * Keeps a zoom factor and sizes the scroll area's one widget to the viewport without scroll bars
 * times that factor. setZoom clamps the factor, records where the middle of the view lies on each
 * scroll bar as a share of its range, resizes the drawing and scrolls that share back to the
 * middle. zoomIn and zoomOut multiply or divide by kStep, and Ctrl with the wheel calls them. Each
 * resize of the area sizes the drawing again, so zoom 1 keeps fitting.
 */
#include "desktop/ZoomArea.h"

#include <algorithm>
#include <cmath>

#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace spoolmar {

namespace {

// Where the middle of the view lies on a scroll bar, as a share of its whole range.
double middleOf(const QScrollBar* bar)
{
    // maximum plus pageStep is the whole content length: with value 150, page 100 and maximum 300,
    // the middle is (150 + 50) / 400 = 0.5; with no range at all, 0.5.
    const double whole = bar->maximum() + bar->pageStep();
    return whole > 0 ? (bar->value() + bar->pageStep() / 2.0) / whole : 0.5;
}

void putMiddle(QScrollBar* bar, double share)
{
    const double whole = bar->maximum() + bar->pageStep();
    // The inverse of middleOf: share 0.5 with page 100 and maximum 300 gives 0.5 * 400 - 50 = 150.
    bar->setValue(static_cast<int>(std::lround(share * whole - bar->pageStep() / 2.0)));
}

}  // namespace

ZoomArea::ZoomArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QSize ZoomArea::fittedSize() const { return maximumViewportSize(); }

void ZoomArea::setZoom(double zoom)
{
    zoom = std::clamp(zoom, kSmallest, kLargest);
    // Steps of 1.25 come back to 1 only nearly: close enough is the fitted size.
    if (std::abs(zoom - 1.0) < 1e-6)
        zoom = 1.0;
    // At a limit the clamped value equals the current one, so zooming in at 4.0 changes nothing
    // and emits no zoomChanged.
    if (zoom == zoom_)
        return;
    // The shares are read before sizeDrawing, because the new size changes the scroll bars'
    // ranges.
    const double across = middleOf(horizontalScrollBar());
    const double down = middleOf(verticalScrollBar());
    zoom_ = zoom;
    sizeDrawing();
    putMiddle(horizontalScrollBar(), across);
    putMiddle(verticalScrollBar(), down);
    emit zoomChanged(zoom_);
}

void ZoomArea::zoomIn() { setZoom(zoom_ * kStep); }

void ZoomArea::zoomOut() { setZoom(zoom_ / kStep); }

void ZoomArea::fitToWindow() { setZoom(1.0); }

void ZoomArea::sizeDrawing()
{
    QWidget* drawing = widget();
    if (!drawing)
        return;
    const QSize fitted = fittedSize();
    // At least 1 by 1, even when the viewport has no width or height.
    drawing->resize(std::max(1, static_cast<int>(fitted.width() * zoom_)),
                    std::max(1, static_cast<int>(fitted.height() * zoom_)));
}

void ZoomArea::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    sizeDrawing();
}

void ZoomArea::wheelEvent(QWheelEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(e);
        return;
    }
    // Only the vertical turn counts; a purely sideways turn zooms nothing, yet the event is still
    // accepted, so Ctrl with the wheel never scrolls.
    const int turn = e->angleDelta().y();
    if (turn > 0)
        zoomIn();
    else if (turn < 0)
        zoomOut();
    e->accept();
}

}  // namespace spoolmar
