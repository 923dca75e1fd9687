#include "shipment_editor/views/CardLayer.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "shipment_editor/views/CardPicture.h"
#include "shipment_editor/views/ContainerView.h"

namespace spoolmar {

namespace {

constexpr const char* kLayerProperty = "spoolmarCardLayer";
// Past this many update requests before a paint, the whole layer is repainted
// once rather than a region of thousands of rectangles being gathered.
constexpr int kUpdatesGathered = 64;

// Which parts of the exposed rectangle are hidden under cards already counted,
// on cells of a few pixels: a card wholly under others is not painted. A cell
// counts as covered only when all of it (inside the exposed rectangle) is, so
// a card taken as hidden is hidden.
class CoverGrid {
public:
    static constexpr int kCell = 8;
    explicit CoverGrid(const QRect& exposed)
        : origin_(exposed.topLeft()), limit_(exposed.bottomRight()),
          columns_((exposed.width() + kCell - 1) / kCell), rows_((exposed.height() + kCell - 1) / kCell),
          cells_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0)
    {
    }
    void cover(const QRect& r)
    {
        // Cells wholly inside r: the first cell starting at or after its left
        // edge, through the last cell ending at or before its right edge (or
        // at the exposed edge, where a cell is cut short).
        const int c0 = ceilCell(r.left() - origin_.x());
        const int r0 = ceilCell(r.top() - origin_.y());
        const int c1 = r.right() >= limit_.x() ? columns_ - 1 : floorCell(r.right() + 1 - origin_.x()) - 1;
        const int r1 = r.bottom() >= limit_.y() ? rows_ - 1 : floorCell(r.bottom() + 1 - origin_.y()) - 1;
        for (int y = std::max(r0, 0); y <= std::min(r1, rows_ - 1); ++y)
            for (int x = std::max(c0, 0); x <= std::min(c1, columns_ - 1); ++x)
                cells_[index(x, y)] = 1;
    }
    // What of r (inside the exposed rectangle) may still show: the bounds of
    // its cells not covered, cut to r; empty when all of r is covered.
    QRect uncovered(const QRect& r) const
    {
        const int c0 = (r.left() - origin_.x()) / kCell, c1 = (r.right() - origin_.x()) / kCell;
        const int r0 = (r.top() - origin_.y()) / kCell, r1 = (r.bottom() - origin_.y()) / kCell;
        QRect bounds;
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                if (!cells_[index(x, y)])
                    bounds |= QRect(origin_.x() + x * kCell, origin_.y() + y * kCell, kCell, kCell);
        return bounds & r;
    }

private:
    static int floorCell(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
    static int ceilCell(int v) { return -floorCell(-v); }
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(columns_) + static_cast<size_t>(x); }

    QPoint origin_, limit_;
    int columns_, rows_;
    std::vector<unsigned char> cells_;
};

}  // namespace

CardLayer* CardLayer::on(QWidget* area)
{
    // A property, not a search of the area's children: those are thousands of cards.
    // The layer is a child of the area and lives as long as it.
    if (auto* layer = qobject_cast<CardLayer*>(area->property(kLayerProperty).value<QObject*>()))
        return layer;
    return new CardLayer(area);
}

CardLayer::CardLayer(QWidget* area) : QWidget(area), area_(area), look_(new QFrame(this))
{
    area->setProperty(kLayerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    styleCard(*look_);
    look_->hide();
    setMouseTracking(true);
    setAcceptDrops(true);
    setGeometry(area->rect());
    area->installEventFilter(this);
    show();
}

bool CardLayer::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == area_ && e->type() == QEvent::Resize)
        setGeometry(area_->rect());
    return QWidget::eventFilter(watched, e);
}

size_t CardLayer::stackIndex(const ContainerView* card) const
{
    const auto it = std::lower_bound(stack_.begin(), stack_.end(), card->stackOrder_,
                                     [](const ContainerView* c, unsigned long long order) {
                                         return c->stackOrder_ < order;
                                     });
    return it != stack_.end() && *it == card ? static_cast<size_t>(it - stack_.begin()) : stack_.size();
}

void CardLayer::add(ContainerView* card)
{
    card->stackOrder_ = nextOrder_++;
    stack_.push_back(card);
    cardChanged(card);
}

void CardLayer::remove(ContainerView* card)
{
    const size_t i = stackIndex(card);
    if (i < stack_.size())
        stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
    live_.erase(std::remove(live_.begin(), live_.end(), card), live_.end());
    if (!card->hasParts())
        schedule(card->geometry());
}

void CardLayer::schedule(const QRect& r)
{
    if (r.isEmpty())
        return;
    ++pendingUpdates_;
    if (pendingUpdates_ < kUpdatesGathered)
        update(r);
    else if (pendingUpdates_ == kUpdatesGathered)
        update();
}

void CardLayer::cardChanged(const ContainerView* card, const QRect& before)
{
    if (card->hasParts())
        return;
    schedule(before);
    schedule(card->geometry());
}

void CardLayer::stackWidget(size_t index)
{
    ContainerView* card = stack_[index];
    ContainerView* above = nullptr;
    for (ContainerView* l : live_)
        if (l != card && l->stackOrder_ > card->stackOrder_ && (!above || l->stackOrder_ < above->stackOrder_))
            above = l;
    if (above)
        card->card()->stackUnder(above->card());
    else
        card->card()->raise();
}

void CardLayer::bringToLife(ContainerView* card)
{
    std::vector<ContainerView*> todo{card};
    while (!todo.empty()) {
        ContainerView* c = todo.back();
        todo.pop_back();
        if (c->hasParts())
            continue;
        const size_t i = stackIndex(c);
        if (i == stack_.size())
            continue;
        const QRect r = c->geometry();
        c->makeLive();
        live_.push_back(c);
        stackWidget(i);
        update(r);
        for (size_t k = i + 1; k < stack_.size(); ++k)
            if (!stack_[k]->hasParts() && stack_[k]->geometry().intersects(r))
                todo.push_back(stack_[k]);
    }
}

void CardLayer::raise(ContainerView* card)
{
    const size_t i = stackIndex(card);
    if (i == stack_.size())
        return;
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
    card->stackOrder_ = nextOrder_++;
    stack_.push_back(card);
    if (card->hasParts())
        card->card()->raise();
    else
        cardChanged(card);
}

void CardLayer::keepStacking(ContainerView* card)
{
    if (live_.empty())
        return;
    const QRect r = card->geometry();
    if (!card->hasParts()) {
        for (const ContainerView* l : live_)
            if (l->stackOrder_ < card->stackOrder_ && l->geometry().intersects(r)) {
                bringToLife(card);
                return;
            }
        return;
    }
    const size_t i = stackIndex(card);
    for (size_t k = i + 1; k < stack_.size(); ++k)
        if (!stack_[k]->hasParts() && stack_[k]->geometry().intersects(r))
            bringToLife(stack_[k]);
}

ContainerView* CardLayer::paintedCardAt(QPoint pos) const { return cardAt(pos, true); }

ContainerView* CardLayer::cardAt(QPoint pos, bool paintedOnly) const
{
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (!(paintedOnly && (*it)->hasParts()) && (*it)->geometry().contains(pos))
            return *it;
    return nullptr;
}

QWidget* CardLayer::bringToLifeAt(QPoint pos)
{
    ContainerView* card = paintedCardAt(pos);
    if (!card)
        return nullptr;
    bringToLife(card);
    QFrame* frame = card->card();
    QWidget* part = frame->childAt(frame->mapFromParent(mapToParent(pos)));
    return part ? part : frame;
}

void CardLayer::paintEvent(QPaintEvent* e)
{
    pendingUpdates_ = 0;
    const QRect exposed = e->rect() & rect();
    if (exposed.isEmpty() || stack_.empty())
        return;
    // From the top down: the cards that show at all, then painted bottom up.
    CoverGrid grid(exposed);
    for (const ContainerView* l : live_)
        grid.cover(l->geometry());
    // Each card shown, with what of it may show (on the card).
    std::vector<std::pair<const ContainerView*, QRect>> shown;
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const ContainerView* c = *it;
        if (c->hasParts() || !c->container())
            continue;
        const QRect r = c->geometry();
        const QRect seen = r & exposed;
        if (seen.isEmpty())
            continue;
        const QRect open = grid.uncovered(seen);
        if (open.isEmpty())
            continue;
        shown.emplace_back(c, open.translated(-r.topLeft()));
        grid.cover(r);
    }
    if (shown.empty())
        return;
    look_->ensurePolished();
    QPainter p(this);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const ContainerView* c = it->first;
        p.save();
        p.translate(c->geometry().topLeft());
        paintCollapsedCard(p, *look_, c->geometry().size(), cardContent(*c->container(), c->figures()), it->second);
        p.restore();
    }
}

void CardLayer::forward(QMouseEvent* e)
{
    const QPointF inArea = mapToParent(e->position());
    QMouseEvent copy(e->type(), pressed_->mapFrom(area_, inArea), e->scenePosition(), e->globalPosition(),
                     e->button(), e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(pressed_, &copy);
    e->setAccepted(copy.isAccepted());
}

void CardLayer::mouseMoveEvent(QMouseEvent* e)
{
    if (pressed_) {
        forward(e);
        return;
    }
    // The card under the mouse comes to life: its buttons, tips and title drag
    // answer from the next event on.
    if (e->buttons() == Qt::NoButton)
        if (ContainerView* card = paintedCardAt(e->position().toPoint()))
            bringToLife(card);
    e->ignore();
}

// A press on a painted card (one that came under a still mouse, by scrolling
// or an undo) brings it to life and goes to the part under the mouse, with the
// moves and the release that follow: the first press drags the title or clicks
// a button as on any other card.
void CardLayer::mousePressEvent(QMouseEvent* e)
{
    pressed_ = bringToLifeAt(e->position().toPoint());
    if (pressed_)
        forward(e);
    else
        e->ignore();
}

void CardLayer::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void CardLayer::mouseReleaseEvent(QMouseEvent* e)
{
    if (!pressed_) {
        e->ignore();
        return;
    }
    forward(e);
    if (e->buttons() == Qt::NoButton)
        pressed_ = nullptr;
}

void CardLayer::contextMenuEvent(QContextMenuEvent* e)
{
    QWidget* target = bringToLifeAt(e->pos());
    if (!target) {
        e->ignore();
        return;
    }
    QContextMenuEvent copy(e->reason(), target->mapFrom(area_, mapToParent(e->pos())), e->globalPos(),
                           e->modifiers());
    QCoreApplication::sendEvent(target, &copy);
    e->setAccepted(copy.isAccepted());
}

// A painted card is a collapsed card: a drag anywhere on it is over its
// container, as one on a live collapsed card is. The card comes to life (it is
// connected then) and its widget takes the drag from the next move on; until
// then the drag stays with the layer, over a card that is live by now.
void CardLayer::dragEnterEvent(QDragEnterEvent* e)
{
    dragMoveEvent(e);
    // Taken wherever it enters: a widget that turns a drag down on entering
    // gets none of its moves, and the drag may enter off the cards on its way
    // to one. Off the cards it may not be dropped.
    if (!e->isAccepted()) {
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
    }
}

void CardLayer::dragMoveEvent(QDragMoveEvent* e)
{
    if (ContainerView* card = cardAt(e->position().toPoint())) {
        bringToLife(card);
        emit card->containerDragOver(card->index(), e);
    } else {
        e->ignore();
    }
}

void CardLayer::dropEvent(QDropEvent* e)
{
    if (ContainerView* card = cardAt(e->position().toPoint())) {
        bringToLife(card);
        emit card->containerDrop(card->index(), e);
    } else {
        e->ignore();
    }
}

}  // namespace spoolmar
