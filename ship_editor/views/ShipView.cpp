/*
 * Draws the ship from above into a cached background image and keeps a ShipMarker, a label and a
 * leader line for each container as child widgets on top of it. Dragging a marker moves its
 * container. frame_ holds the view size and the pixels-per-metre scale that the background and the
 * markers share. RedrawView and resetView set it. PlaceMarkers grows or shrinks markers_ to the
 * container count and draws each marker, and placeLabel puts each label beside its marker. A drag
 * runs shipMouseDown, then shipMouseMove for each move, then shipMouseUp, inside the document's
 * beginChange and endChange.
 */
#include "ship_editor/views/ShipView.h"

#include "desktop/ReadFaultText.h"

#include <algorithm>

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "core/containers/Container.h"
#include "core/formats/ShapeFile.h"
#include "core/support/Reporter.h"
#include "desktop/BgrColor.h"
#include "qtadapter/QtCanvas.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"

namespace spoolmar::hullform {

ShipMarker::ShipMarker(int i, QWidget* parent) : QWidget(parent), index(i)
{
    // Only the painted picture shows, so the ship stays visible around and inside the marker.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::SizeAllCursor);
}

void ShipMarker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, picture);
}

void ShipMarker::mousePressEvent(QMouseEvent* e)
{
    // Only the left button starts a drag. Moves are sent whatever the button, and the view filters
    // them by dragged_.
    if (e->button() == Qt::LeftButton)
        emit pressed(index, e->position().toPoint());
}

void ShipMarker::mouseMoveEvent(QMouseEvent* e) { emit moved(index, e->position().toPoint()); }

void ShipMarker::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        emit released(index);
}

ShipView::ShipView(ShipDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc)
{
    setObjectName(QStringLiteral("ship"));
    setMinimumSize(200, 200);
    resetView();
}

void ShipView::drawBackgroundImage()
{
    frame_.w = width();
    frame_.h = height();
    // At least 1 by 1 pixel, so a view that is not yet laid out still gets a valid image.
    background_ = QImage(std::max(1, frame_.w), std::max(1, frame_.h), QImage::Format_RGB32);
    QPainter p(&background_);
    QtCanvas canvas(p);
    drawBackground(canvas, doc_.ship(), frame_, outline_);
    update();
}

void ShipView::resetView()
{
    dragged_ = -1;
    outline_ = false;
    drawnShape_.clear();
    frame_.scale = 1.0;
    // The marker widgets are deleted here and the list emptied, so the next PlaceMarkers builds
    // them anew.
    for (Marker& m : markers_) {
        delete m.image;
        delete m.label;
        delete m.line;
    }
    markers_.clear();
    drawBackgroundImage();
}

void ShipView::refresh()
{
    const Navio& ship = doc_.ship();
    // The whole point list is compared, so the background is redrawn only when the outline really
    // changed.
    if (ship.shape != drawnShape_) {
        if (ship.shape.empty()) {
            drawnShape_.clear();
            outline_ = false;
            frame_.scale = 1.0;
            drawBackgroundImage();
        } else {
            RedrawView();
        }
    }
    PlaceMarkers();
}

void ShipView::RedrawView()
{
    // A ship without an outline has no length worth scaling to.
    outline_ = !doc_.ship().shape.empty();
    drawnShape_ = doc_.ship().shape;
    // outlineScale keeps the previous scale when the ship has no positive length.
    if (outline_)
        frame_.scale = outlineScale(doc_.ship(), height(), frame_.scale);
    drawBackgroundImage();
}

void ShipView::PlaceMarkers()
{
    const Navio& ship = doc_.ship();
    const int n = ship.numContainers();
    // Extra markers go from the back, so the indexes of the rest still match their containers.
    while (static_cast<int>(markers_.size()) > n) {
        Marker m = markers_.back();
        markers_.pop_back();
        delete m.image;
        delete m.label;
        delete m.line;
    }
    while (static_cast<int>(markers_.size()) < n) {
        Marker m;
        m.line = new QFrame(this);
        m.line->setAutoFillBackground(true);
        m.label = new QLabel(this);
        m.label->setAutoFillBackground(true);
        // The index is the marker's place in markers_, which is the container index its signals
        // carry.
        m.image = new ShipMarker(static_cast<int>(markers_.size()), this);
        connect(m.image, &ShipMarker::pressed, this, &ShipView::shipMouseDown);
        connect(m.image, &ShipMarker::moved, this, &ShipView::shipMouseMove);
        connect(m.image, &ShipMarker::released, this, &ShipView::shipMouseUp);
        // Child widgets made after their parent is shown stay hidden until show is called.
        for (QWidget* w : {static_cast<QWidget*>(m.line), static_cast<QWidget*>(m.label),
                           static_cast<QWidget*>(m.image)})
            w->show();
        markers_.push_back(m);
    }
    for (int i = 0; i < n; ++i) {
        const Container& c = *ship.containerAt(i);
        Marker& m = markers_[static_cast<size_t>(i)];
        const MarkerRect r = markerRect(c, frame_);
        // At least one pixel wide and high, so a container with zero size still has a widget.
        m.image->setGeometry(r.left, r.top, std::max(r.width, 1), std::max(r.height, 1));
        m.image->picture = QImage(std::max(r.width, 1), std::max(r.height, 1), QImage::Format_ARGB32_Premultiplied);
        m.image->picture.fill(Qt::transparent);
        {
            QPainter p(&m.image->picture);
            QtCanvas canvas(p);
            // The painter ends with this scope, before update asks for a repaint.
            drawMarker(canvas, c, r, frame_.scale);
        }
        m.image->update();
        const QColor color = bgrColor(markerColor(c));
        QString text = QString::fromStdString(c.nome);
        if (!c.descr.empty())
            text += QStringLiteral(" - ") + QString::fromStdString(c.descr);
        m.label->setText(text);
        QPalette pal = m.label->palette();
        pal.setColor(QPalette::WindowText, color);
        pal.setColor(QPalette::Window, Qt::white);
        m.label->setPalette(pal);
        m.label->adjustSize();
        QPalette linePal = m.line->palette();
        linePal.setColor(QPalette::Window, color);
        m.line->setPalette(linePal);
        // Lines of non-reel containers are raised above the lines and labels made before them,
        // while reel lines keep their creation order.
        if (c.tipo != kReel)
            m.line->raise();
        placeLabel(i);
    }
    // Markers above every line and label, so each can be taken with the mouse.
    for (Marker& m : markers_)
        m.image->raise();
}

void ShipView::placeLabel(int i)
{
    const Container* c = doc_.ship().containerAt(i);
    if (!c)
        return;
    Marker& m = markers_[static_cast<size_t>(i)];
    // Uses the marker widget's own place, which during a drag may differ from the container's
    // stored one.
    MarkerRect r{m.image->x(), m.image->y(), m.image->width(), m.image->height()};
    const LabelPlace p = hullform::placeLabel(*c, r, frame_, m.label->width(), m.label->height());
    m.line->setGeometry(p.line.left, p.line.top, std::max(p.line.width, 1), 1);
    m.label->move(p.labelLeft, p.labelTop);
}

bool ShipView::loadShapeFile(const QString& path)
{
    Navio read;
    spoolmar::ReadResult loaded = spoolmar::loadShape(read, path.toStdString());
    // A file that reads but holds no points is reported as bad content.
    if (loaded && read.shape.empty())
        loaded = spoolmar::ReadResult::failed(spoolmar::ReadFault::BadContent, path.toStdString(), "it holds no points");
    if (!loaded) {
        spoolmar::reportReadFault(spoolmar::FileRole::Shape, loaded);
        return false;
    }
    // Only the outline, the length and the width are taken from the file's ship; the rest of what
    // it read is dropped.
    doc_.change(N_("Load Shape"), [&](Navio& ship) {
        ship.shape = read.shape;
        ship.comp = read.comp;
        ship.largura = read.largura;
    });
    RedrawView();
    PlaceMarkers();
    return true;
}

void ShipView::shipMouseDown(int i, QPoint pos)
{
    // Out-of-range markers and a refused beginChange start no drag, so every later move is
    // ignored.
    if (doc_.isReadOnly() || i >= static_cast<int>(markers_.size()) || !doc_.beginChange())
        return;
    markers_[static_cast<size_t>(i)].image->raise();
    dragged_ = i;
    pressPos_ = pos;
    // The starting places are kept so each move is measured from the press, not added up step by
    // step.
    markerStart_ = markers_[static_cast<size_t>(i)].image->pos();
    const Container* c = doc_.ship().containerAt(i);
    startX_ = c ? c->x : 0;
    startY_ = c ? c->y : 0;
    heldOnShip_ = false;
}

void ShipView::shipMouseMove(int i, QPoint pos)
{
    if (dragged_ < 0 || i != dragged_)
        return;
    Navio* ship = doc_.editableShip();
    Container* c = ship ? ship->containerAt(i) : nullptr;
    if (!c)
        return;
    ShipMarker* m = markers_[static_cast<size_t>(i)].image;
    // The marker stays inside the view: dragged past its edge it would set a place
    // off the ship and could never be grabbed again.
    QPoint to = m->pos() + (pos - pressPos_);
    to.setX(std::clamp(to.x(), 0, std::max(0, width() - m->width())));
    to.setY(std::clamp(to.y(), 0, std::max(0, height() - m->height())));
    m->move(to);
    placeLabel(i);
    // The container moves by the marker's way in metres: the axis the mouse did not
    // move along keeps its value, untouched by the rounding of the marker to pixels.
    const QPoint moved = m->pos() - markerStart_;
    // Pixel y grows downward and metres y upward: a marker moved 20 px down at scale 4 lowers y by
    // 5 m.
    c->x = startX_ + moved.x() / frame_.scale;
    c->y = startY_ - moved.y() / frame_.scale;
    // A container stands on the ship: past the outline it stays at its edge.
    if (keepOnShip(*ship, c->x, c->y)) {
        heldOnShip_ = true;
        const MarkerRect r = markerRect(*c, frame_);
        m->move(r.left, r.top);
        placeLabel(i);
    }
}

void ShipView::shipMouseUp(int)
{
    if (dragged_ < 0)
        return;
    // Read before dragged_ is reset, for the notice below.
    const Container* c = doc_.ship().containerAt(dragged_);
    dragged_ = -1;
    // Each drag ends as one change named Move Container.
    doc_.endChange(N_("Move Container"));
    if (heldOnShip_ && c)
        emit notice(qtr("%1 stays on the ship: a container is placed inside the outline.")
                        .arg(QString::fromStdString(c->nome)));
    heldOnShip_ = false;
}

void ShipView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, background_);
}

void ShipView::resizeEvent(QResizeEvent*)
{
    // With an outline, the scale follows the new height.
    if (outline_)
        RedrawView();
    else
        drawBackgroundImage();
    PlaceMarkers();
}

}  // namespace spoolmar::hullform
