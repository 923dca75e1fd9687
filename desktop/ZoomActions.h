#pragma once
#include <functional>

#include <QObject>

class QAction;
class QMenu;

namespace spoolmar {

class ZoomArea;

// View › Zoom In, Zoom Out and Fit to Window, the same in every program: the platform's
// zoom keys and Ctrl+0, acting on the drawing in front (none: the commands wait).
class ZoomActions : public QObject {
    Q_OBJECT
public:
    ZoomActions(QObject* parent, std::function<ZoomArea*()> target);

    QAction* zoomIn() const { return zoomIn_; }
    QAction* zoomOut() const { return zoomOut_; }
    QAction* fit() const { return fit_; }
    void addTo(QMenu* menu) const;
    void retranslate();
    // Enables the commands when a drawing is in front.
    void update();

private:
    std::function<ZoomArea*()> target_;
    QAction* zoomIn_;
    QAction* zoomOut_;
    QAction* fit_;
};

}  // namespace spoolmar
