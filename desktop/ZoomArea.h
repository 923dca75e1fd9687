#pragma once
#include <QScrollArea>

namespace spoolmar {

// Shows one drawing at the size of the area times a zoom factor: 1 fits the drawing
// to the window, more scrolls over it. Ctrl and the wheel zoom in and out; the point
// in the middle stays in the middle. The drawing redraws itself for its new size.
class ZoomArea : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double kSmallest = 0.5;
    static constexpr double kLargest = 4.0;
    static constexpr double kStep = 1.25;

    explicit ZoomArea(QWidget* parent = nullptr);

    double zoom() const { return zoom_; }
    // Limited to kSmallest..kLargest.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    bool canZoomIn() const { return zoom_ < kLargest; }
    bool canZoomOut() const { return zoom_ > kSmallest; }
    // The size the drawing takes at zoom 1: the whole area, without scroll bars.
    QSize fittedSize() const;
    // Gives the drawing its size for the area and the zoom now (the area does so itself
    // when it is resized; an owner about to draw may not wait for that).
    void sizeDrawing();

signals:
    void zoomChanged(double zoom);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    double zoom_ = 1.0;
};

}  // namespace spoolmar
