/*
 * One container's card on a shared area, kept light until needed: until ensureParts builds the
 * widgets, the card is only its place and height in left_, top_ and height_, which geometry()
 * reports, and the area's CardLayer is told of changes. Building goes through the layer's
 * bringToLife when there is a layer, otherwise through makeLive, then buildParts, which makes the
 * CardFrame with its title, buttons, bars, labels, section list and grip. CardTitle and CardGrip
 * pass left-button presses and moves to the view, which moves the card within the area or resizes
 * it. CardFrame sends drags and drops to the container signals. atualiza fills the built parts
 * from cardContent for the container and its figures.
 */
#include "shipment_editor/views/ContainerView.h"

#include <QDragMoveEvent>
#include <QDropEvent>

#include <algorithm>

#include <QAction>
#include <QPointer>
#include <QDragEnterEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "core/support/NumberFormat.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/Icons.h"
#include "desktop/BgrColor.h"
#include "shipment_editor/views/CardLayer.h"
#include "core/calc/ShipmentFigures.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/ViewParts.h"

namespace {

const QColor kGripColor = bgrColor(0x366746);

void fillWith(QWidget* w, const QColor& c)
{
    // Without autoFillBackground the palette's Window colour is never painted.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

}  // namespace

// The card's title bar: the container's name in white bold; pressing and
// dragging it moves the card.
class CardTitle : public QWidget {
public:
    CardTitle(ContainerView* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setCursor(Qt::SizeAllCursor);
    }
    // Set by ContainerView, which calls update() after changing it.
    QString text;
    QColor color;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), color);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        // Leave room for the two buttons on the right.
        const int room = width() - 5 - 36;
        // Elided so a long name ends before the buttons: on a title 150 wide the text gets 150 − 5
        // − 36 = 109 pixels.
        p.drawText(QRect(5, 3, room, height() - 3), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, room));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // Positions are in the title's own coordinates; titleMoved relies on this.
        if (e->button() == Qt::LeftButton)
            owner_->titlePressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // buttons() is the state held during the move; button() names only the button that caused
        // an event.
        if (e->buttons() & Qt::LeftButton)
            owner_->titleMoved(e->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            owner_->titleReleased();
    }

private:
    ContainerView* owner_;
};

// The grip under the section list: dragging it resizes the expanded card.
class CardGrip : public QWidget {
public:
    CardGrip(ContainerView* owner, QWidget* parent) : QWidget(parent), owner_(owner)
    {
        setCursor(Qt::SizeVerCursor);
        fillWith(this, kGripColor);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            owner_->gripPressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (e->buttons() & Qt::LeftButton)
            owner_->gripMoved(e->position().toPoint());
    }

private:
    ContainerView* owner_;
};

// The card's widget: a press anywhere outside the title and buttons is the
// card's own; a drag or drop outside its section list (all of a collapsed card)
// goes to the container, as one on the list's empty space does.
class CardFrame : public QFrame {
public:
    // Drops must be accepted for the drag and drop handlers below to be called.
    CardFrame(ContainerView* owner, QWidget* parent) : QFrame(parent), owner_(owner) { setAcceptDrops(true); }

protected:
    // Entering and moving both go out as containerDragOver, so receivers handle a single signal.
    void dragEnterEvent(QDragEnterEvent* e) override { emit owner_->containerDragOver(owner_->index_, e); }
    void dragMoveEvent(QDragMoveEvent* e) override { emit owner_->containerDragOver(owner_->index_, e); }
    void dropEvent(QDropEvent* e) override { emit owner_->containerDrop(owner_->index_, e); }

private:
    ContainerView* owner_;
};

// Parented to the area, so the view goes when the area goes.
ContainerView::ContainerView(int index, Container* container, QWidget* area, QMenu* containerMenu,
                             QMenu* sectionMenu, QAction* drawLines)
    : QObject(area), SectionViews(sectionMenu), index_(index), container_(container), area_(area),
      drawLines_(drawLines), containerMenu_(containerMenu)
{
    layer_ = spoolmar::CardLayer::on(area);
    // Place the card where the container says, kept inside the area; the
    // container keeps its own value until the card is moved (by the document's
    // command). A new card is on top of the stack, over no live card but the
    // ones made since the window opened.
    const QPoint pos = container_ ? clamped(container_->vx, container_->vy) : QPoint(0, 0);
    // The place is kept here until the card exists, and later follows every move.
    left_ = pos.x();
    top_ = pos.y();
    layer_->add(this);
    layer_->keepStacking(this);
}

void ContainerView::ensureParts() const
{
    if (partsBuilt_)
        return;
    // Building is allowed from const getters: it changes only what the card looks like once made.
    auto* self = const_cast<ContainerView*>(this);
    if (layer_)
        layer_->bringToLife(self);
    else
        self->makeLive();
}

void ContainerView::makeLive()
{
    // A second call does nothing.
    if (partsBuilt_)
        return;
    card_ = new CardFrame(this, area_);
    spoolmar::styleCard(*card_);
    // The card takes the place and height kept while it did not exist.
    card_->setGeometry(left_, top_, kWidth, height_);
    buildParts();
    card_->show();
}

QRect ContainerView::geometry() const
{
    // Answers without building the card.
    return card_ ? card_->geometry() : QRect(left_, top_, kWidth, height_);
}

void ContainerView::raiseCard()
{
    if (layer_)
        layer_->raise(this);
    else if (card_)
        card_->raise();
}

void ContainerView::buildParts()
{
    namespace g = spoolmar::cardGeometry;
    // Set first: populate_ and retranslate below reach atualiza, which would otherwise return
    // early, and getters called from them would try to build again.
    partsBuilt_ = true;
    const QFont cardFont = card_->font();

    title_ = new CardTitle(this, card_);
    title_->setGeometry(g::kTitle);
    title_->color = spoolmar::cardTitleNormal();
    QFont titleFont = cardFont;
    titleFont.setPointSize(8);
    title_->setFont(titleFont);

    collapse_ = new QToolButton(card_);
    collapse_->setGeometry(g::kCollapse);
    collapse_->setAutoRaise(true);
    collapse_->setIconSize(QSize(15, 15));
    collapse_->setIcon(spoolmar::icons::cardIcon(expanded_ ? spoolmar::icons::CardCollapse : spoolmar::icons::CardExpand));
    connect(collapse_, &QToolButton::clicked, this, &ContainerView::toggleExpanded);

    settings_ = new QToolButton(card_);
    settings_->setGeometry(g::kSettings);
    settings_->setAutoRaise(true);
    settings_->setIconSize(QSize(15, 15));
    settings_->setIcon(spoolmar::icons::cardIcon(spoolmar::icons::CardSettings));
    connect(settings_, &QToolButton::clicked, this, [this] { emit settingsRequested(index_); });

    gb_ = new QGroupBox(card_);
    gb_->setGeometry(g::kGroupBox);
    gb_->setFlat(true);

    barPeso_ = new ColorBar(Qt::Horizontal, gb_);
    barPeso_->setGeometry(g::kWeightBar);
    barVol_ = new ColorBar(Qt::Horizontal, gb_);
    barVol_->setGeometry(g::kVolumeBar);
    barAlt_ = new ColorBar(Qt::Vertical, gb_);
    barAlt_->setGeometry(g::kHeightBar);
    lblPeso_ = new QLabel(gb_);
    lblVol_ = new QLabel(gb_);
    lblAlt_ = new QLabel(gb_);
    lblFolga_ = new QLabel(gb_);
    underline_ = new QWidget(gb_);
    underline_->setGeometry(g::kUnderline);
    fillWith(underline_, Qt::black);
    kind_ = new QLabel(gb_);
    kind_->setGeometry(g::kKind);
    kind_->setScaledContents(true);
    // Without a container, no kind icon is set.
    if (container_)
        kind_->setPixmap(spoolmar::cardKindIcon(container_->tipo));

    scroll_ = new SectionList(card_, containerMenu_);
    scroll_->setGeometry(g::kSections);
    // A press, drag or drop on the list's empty space is the container's, as on the frame.
    connect(scroll_->area(), &SectionArea::mouseDown, this,
            [this](QMouseEvent* e) { emit containerMouseDown(index_, e); });
    connect(scroll_->area(), &SectionArea::dragOver, this,
            [this](QDragMoveEvent* e) { emit containerDragOver(index_, e); });
    connect(scroll_->area(), &SectionArea::dragDrop, this,
            [this](QDropEvent* e) { emit containerDrop(index_, e); });

    grip_ = new CardGrip(this, card_);
    grip_->setGeometry(g::kGrip);

    // Each direct part is shown explicitly; a child added to a parent already on screen stays
    // hidden until it is shown.
    for (QWidget* part : card_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        part->show();
    if (populate_)
        populate_(*this);
    // retranslate sets the tooltips and runs atualiza, which fills the parts.
    retranslate();
}

const spoolmar::ContainerFigures& ContainerView::figures() const
{
    // A single untrusted set of figures stands for every view that has no figure source.
    static const spoolmar::ContainerFigures none = [] {
        spoolmar::ContainerFigures n;
        n.trusted = false;
        return n;
    }();
    return figures_ ? figures_() : none;
}

ContainerView::~ContainerView()
{
    // The layer forgets this view before its widgets go.
    if (layer_)
        layer_->remove(this);
    // The card's widgets go with the card.
    delete card_.data();
}

// The comma operator builds the parts first, so each getter builds the card on first use.
QFrame* ContainerView::card() const { return ensureParts(), card_; }
QWidget* ContainerView::titleBar() const { return ensureParts(), title_; }
QColor ContainerView::titleColor() const { return ensureParts(), title_->color; }
QString ContainerView::titleHint() const { return ensureParts(), title_->toolTip(); }
QWidget* ContainerView::grip() const { return ensureParts(), grip_; }
QToolButton* ContainerView::collapseButton() const { return ensureParts(), collapse_; }
QToolButton* ContainerView::settingsButton() const { return ensureParts(), settings_; }
QGroupBox* ContainerView::groupBox() const { return ensureParts(), gb_; }
ColorBar* ContainerView::weightBar() const { return ensureParts(), barPeso_; }
ColorBar* ContainerView::volumeBar() const { return ensureParts(), barVol_; }
ColorBar* ContainerView::heightBar() const { return ensureParts(), barAlt_; }
QLabel* ContainerView::weightLabel() const { return ensureParts(), lblPeso_; }
QLabel* ContainerView::volumeLabel() const { return ensureParts(), lblVol_; }
QLabel* ContainerView::heightLabel() const { return ensureParts(), lblAlt_; }
QLabel* ContainerView::clearanceLabel() const { return ensureParts(), lblFolga_; }
SectionList* ContainerView::sectionList() const { return ensureParts(), scroll_; }

QPoint ContainerView::clamped(int left, int top) const
{
    const int maxLeft = area_->width() - kWidth;
    const int maxTop = area_->height() - height_;
    // Within the area; an area smaller than the card keeps the card's top-left visible.
    left = std::max(0, std::min(std::max(0, left), maxLeft));
    top = std::max(0, std::min(std::max(0, top), maxTop));
    return {left, top};
}

void ContainerView::moveTo(int left, int top)
{
    // The old rectangle tells the layer which part of the area changed.
    const QRect before = geometry();
    const QPoint p = clamped(left, top);
    left_ = p.x();
    top_ = p.y();
    if (card_)
        card_->move(left_, top_);
    // The layer hears only of a real change in place.
    if (layer_ && before != geometry()) {
        layer_->cardChanged(this, before);
        layer_->keepStacking(this);
    }
}

void ContainerView::setTitleColor(const QColor& c)
{
    // Uses title_ directly, so it is only called once the parts are built.
    title_->color = c;
    title_->update();
}

void ContainerView::titlePressed(QPoint pos)
{
    titleDown_ = true;
    pressPoint_ = pos;
    // The place at the press, for the cardDragged signal on release.
    dragStart_ = QPoint(left_, top_);
    // The pressed colour stays until release, since atualiza leaves the colour alone while
    // titleDown_ is set.
    setTitleColor(spoolmar::cardTitlePressed());
    raiseCard();
}

void ContainerView::titleMoved(QPoint pos)
{
    if (!titleDown_)
        return;
    // The title moves with the card, so the offset from the press point is the step: pressed at
    // (20, 5) on a card at (100, 50), a move to (30, 8) asks for (110, 53).
    moveTo(pos.x() + left_ - pressPoint_.x(), pos.y() + top_ - pressPoint_.y());
}

void ContainerView::titleReleased()
{
    if (!titleDown_)
        return;
    titleDown_ = false;
    atualiza();  // back to the normal (or rule) colour
    // The action is triggered on every release, moved or not.
    if (drawLines_)
        drawLines_->trigger();
    // The place is part of the file: the window makes it an undoable step.
    if (QPoint(left_, top_) != dragStart_)
        emit cardDragged(index_, dragStart_, QPoint(left_, top_));
}

void ContainerView::gripPressed(QPoint pos)
{
    // In grip coordinates; the grip moves with the mouse, so each move gives the step since the
    // last one.
    pressPoint_ = pos;
    raiseCard();
}

void ContainerView::gripMoved(QPoint pos)
{
    const int dy = pos.y() - pressPoint_.y();
    // The section list keeps at least 60 pixels.
    int gripTop = std::max(grip_->y() + dy, scroll_->y() + 60);
    // The grown card must still fit in the area.
    gripTop = std::max(scroll_->y() + 60, std::min(gripTop, area_->height() - top_ - grip_->height() - 2));
    grip_->move(grip_->x(), gripTop);
    // The same formula as toggleExpanded, so a dragged height is kept across collapsing and
    // expanding.
    height_ = gripTop + grip_->height() + 2;
    card_->resize(kWidth, height_);
    scroll_->resize(scroll_->width(), gripTop - scroll_->y());
    if (layer_)
        layer_->keepStacking(this);
    atualiza();
}

void ContainerView::toggleExpanded()
{
    // Built first, since the height comes from grip_.
    ensureParts();
    expanded_ = !expanded_;
    // The grip does not move on collapse, so expanding again restores the last dragged height.
    height_ = expanded_ ? grip_->y() + grip_->height() + 2 : kCollapsedHeight;
    card_->resize(kWidth, height_);
    collapse_->setIcon(spoolmar::icons::cardIcon(expanded_ ? spoolmar::icons::CardCollapse : spoolmar::icons::CardExpand));
    // An expanded card near the bottom edge moves up to stay inside the area.
    moveTo(left_, top_);
    raiseCard();
}

void ContainerView::retranslate()
{
    // Before the parts exist, only the layer is told.
    if (!partsBuilt_) {
        if (layer_)
            layer_->cardChanged(this);
        return;
    }
    settings_->setToolTip(qtr("Container settings"));
    collapse_->setToolTip(qtr("Show or hide the sections"));
    atualiza();
}

void ContainerView::placeFigureLabels()
{
    for (QLabel* l : {lblPeso_, lblVol_, lblAlt_, lblFolga_})
        l->adjustSize();
    // Weight and volume texts stand 2 pixels above their bars; the height text stands right of its
    // bar, level with the bar's bottom; the clearance text sits 6 below it.
    lblPeso_->move(barPeso_->x(), barPeso_->y() - 2 - lblPeso_->height());
    lblVol_->move(barVol_->x(), barVol_->y() - 2 - lblVol_->height());
    const int barBottom = barAlt_->y() + barAlt_->height();
    lblAlt_->move(barAlt_->x() + barAlt_->width() + 2, barBottom - lblAlt_->height());
    lblFolga_->move(barAlt_->x(), barBottom + 6);
}

void ContainerView::atualiza()
{
    // Without a container nothing is updated, not even the layer.
    if (!container_)
        return;
    if (!partsBuilt_) {
        // The picture is worked out when painted.
        if (layer_)
            layer_->cardChanged(this);
        return;
    }
    const spoolmar::CardContent k = spoolmar::cardContent(*container_, figures());
    // While the title is held, it keeps the pressed colour.
    if (!titleDown_)
        setTitleColor(k.titleColor);
    // A container that breaks a validity rule says so on its title, the reasons in its tooltip.
    title_->setToolTip(k.titleHint);
    title_->text = k.title;
    gb_->setToolTip(k.boxHint);
    title_->update();

    scroll_->stack(views(), kSectionPitch);
    for (TramoView* v : views())
        v->atualiza();

    gb_->setTitle(k.boxTitle);
    lblFolga_->setText(k.clearance);
    showFigure(lblPeso_, k.weight, barPeso_, k.weightBar);
    showFigure(lblAlt_, k.height, barAlt_, k.heightBar);
    showFigure(lblVol_, k.volume, barVol_, k.volumeBar);
    // Placed last, because adjustSize uses the texts just set.
    placeFigureLabels();
}
