#pragma once
#include <vector>

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "core/ship/Coord.h"
#include "ship_editor/views/ShipViewGeometry.h"

class QFrame;
class QLabel;

namespace spoolmar::hullform {

class ShipDocument;

// One container's marker on the ship view: a transparent picture that takes the mouse.
class ShipMarker : public QWidget {
    Q_OBJECT
public:
    ShipMarker(int index, QWidget* parent);
    int index;
    QImage picture;

signals:
    void pressed(int index, QPoint pos);
    void moved(int index, QPoint pos);
    void released(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// The View page: the ship seen from above, its outline and one marker per container,
// labelled with its name. Dragging a marker moves its container.
class ShipView : public QWidget {
    Q_OBJECT
public:
    explicit ShipView(ShipDocument& doc, QWidget* parent = nullptr);

    // Background with the outline (a file was opened, a shape loaded).
    void RedrawView();
    // Background without outline, scale 1, no markers (New, Open).
    void resetView();
    // Markers brought in step with the containers and placed.
    void PlaceMarkers();
    // After a change of the ship: the background again when the outline changed, and the markers.
    void refresh();
    // Reads a shape file into the ship's outline; false (told) when it does not read.
    bool loadShapeFile(const QString& path);

    double scale() const { return frame_.scale; }
    const ViewFrame& frame() const { return frame_; }
    int markerCount() const { return static_cast<int>(markers_.size()); }
    ShipMarker* marker(int i) const { return markers_.at(static_cast<size_t>(i)).image; }
    QLabel* label(int i) const { return markers_.at(static_cast<size_t>(i)).label; }
    QFrame* line(int i) const { return markers_.at(static_cast<size_t>(i)).line; }
    const QImage& background() const { return background_; }

signals:
    // A word for the status bar (a marker held on the ship).
    void notice(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Marker {
        ShipMarker* image = nullptr;
        QLabel* label = nullptr;
        QFrame* line = nullptr;
    };
    void drawBackgroundImage();
    void placeLabel(int i);
    void shipMouseDown(int i, QPoint pos);
    void shipMouseMove(int i, QPoint pos);
    void shipMouseUp(int i);

    ShipDocument& doc_;
    QImage background_;
    ViewFrame frame_;
    bool outline_ = false;
    std::vector<Coord> drawnShape_;
    std::vector<Marker> markers_;
    int dragged_ = -1;
    QPoint pressPos_;
    QPoint markerStart_;
    double startX_ = 0;
    double startY_ = 0;
    bool heldOnShip_ = false;  // the drag went past the outline and was held at its edge
};

}  // namespace spoolmar::hullform
