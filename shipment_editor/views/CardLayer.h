#pragma once
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

class ContainerView;
class QFrame;

namespace spoolmar {

// Paints every container card of an area that has no widget of its own, in
// their stacking order, under the cards that have one. A shipment may hold
// thousands of cards: a widget each would make opening the window cost far
// more per container than reading the file. The card under the mouse (and any
// card a caller asks a part of) becomes a live widget; a press or a drag on a
// painted card goes to its container as it would on the live card.
//
// Stacking is kept whole: a live card never shows over a painted card that
// stands above it and overlaps it; such a card comes to life too.
class CardLayer : public QWidget {
    Q_OBJECT
public:
    // The layer of the area, made on first use: over what the area holds then,
    // under every card made live afterwards.
    static CardLayer* on(QWidget* area);

    // Cards join at the top of the stack and leave when freed.
    void add(ContainerView* card);
    void remove(ContainerView* card);
    // A card whose picture changed or that moved from `before`.
    void cardChanged(const ContainerView* card, const QRect& before = {});
    // The card goes to the top of the stack (a live card only: a press raises it).
    void raise(ContainerView* card);
    // The card comes to life, with any painted card above it that overlaps it.
    void bringToLife(ContainerView* card);
    // After a live card moved or grew: the painted cards above it that it now
    // overlaps come to life; a painted card that moved over a live card below
    // it comes to life itself.
    void keepStacking(ContainerView* card);

    // The topmost painted card at a point of the area, or null.
    ContainerView* paintedCardAt(QPoint pos) const;
    // The widget that lends painted cards its style, palette and fonts.
    const QFrame& look() const { return *look_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    explicit CardLayer(QWidget* area);
    size_t stackIndex(const ContainerView* card) const;
    void schedule(const QRect& r);
    // Places a live card's widget among the live widgets as the stack orders them.
    void stackWidget(size_t index);
    void forward(QMouseEvent* e);
    // The topmost card at a point, live or painted (or painted only).
    ContainerView* cardAt(QPoint pos, bool paintedOnly = false) const;
    // Brings the painted card at a point to life; returns its part there (or
    // the card itself), null off the painted cards.
    QWidget* bringToLifeAt(QPoint pos);

    QWidget* area_;
    QFrame* look_;
    // Bottom to top; each card's stackOrder_ rises along it.
    std::vector<ContainerView*> stack_;
    unsigned long long nextOrder_ = 0;
    // The live cards, in no order: few, whatever the shipment.
    std::vector<ContainerView*> live_;
    // Where a press on a painted card went: the moves and the release follow it.
    QPointer<QWidget> pressed_;
    // Update requests since the last paint: past a few, one for the whole layer.
    int pendingUpdates_ = 0;
};

}  // namespace spoolmar
