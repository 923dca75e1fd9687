#include "shipment_editor/views/ContainerView.h"

#include <QDragMoveEvent>
#include <QDropEvent>

#include <QPixmapCache>

#include <algorithm>

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "core/files/NumberFormat.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/Icons.h"
#include "desktop/BgrColor.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/ViewParts.h"

namespace {

const QColor kCardColor = bgrColor(0x99CAA9);
const QColor kTitleNormal = bgrColor(0x6B482C);
const QColor kTitlePressed = bgrColor(0xCCA482);
const QColor kTitleRule = bgrColor(0x0000B1);
const QColor kGripColor = bgrColor(0x366746);

void fillWith(QWidget* w, const QColor& c)
{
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
        p.drawText(QRect(5, 3, room, height() - 3), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, room));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            owner_->titlePressed(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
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

namespace {

// One picture per kind shared by every card: drawing it for each of thousands
// of cards cost time, and each copy memory.
QPixmap cardKindIcon(int tipo)
{
    const QString key = QStringLiteral("spoolmar-card-kind-%1").arg(tipo);
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        icon = Icons::kindIcon(tipo, 50);
        QPixmapCache::insert(key, icon);
    }
    return icon;
}

}  // namespace

ContainerView::ContainerView(int index, Container* container, QWidget* area, QMenu* containerMenu,
                             QMenu* sectionMenu, QAction* drawLines)
    : QObject(area), SectionViews(sectionMenu), index_(index), container_(container), area_(area),
      drawLines_(drawLines)
{
    card_ = new QFrame(area);
    card_->resize(kWidth, kCollapsedHeight);
    fillWith(card_, kCardColor);
    card_->setFrameStyle(QFrame::Box | QFrame::Plain);
    {
        QPalette pal = card_->palette();
        pal.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
        card_->setPalette(pal);
    }
    QFont cardFont = card_->font();
    cardFont.setPointSize(7);
    card_->setFont(cardFont);

    title_ = new CardTitle(this, card_);
    title_->setGeometry(0, 0, kWidth, 19);
    title_->color = kTitleNormal;
    QFont titleFont = cardFont;
    titleFont.setPointSize(8);
    title_->setFont(titleFont);

    collapse_ = new QToolButton(card_);
    collapse_->setGeometry(kWidth - 17, 3, 15, 15);
    collapse_->setAutoRaise(true);
    collapse_->setIconSize(QSize(15, 15));
    collapse_->setIcon(Icons::cardIcon(Icons::CardExpand));
    connect(collapse_, &QToolButton::clicked, this, &ContainerView::toggleExpanded);

    settings_ = new QToolButton(card_);
    settings_->setGeometry(kWidth - 34, 3, 15, 15);
    settings_->setAutoRaise(true);
    settings_->setIconSize(QSize(15, 15));
    settings_->setIcon(Icons::cardIcon(Icons::CardSettings));
    connect(settings_, &QToolButton::clicked, this, [this] { emit settingsRequested(index_); });

    gb_ = new QGroupBox(card_);
    gb_->setGeometry(5, 22, 156, 126);
    gb_->setFlat(true);

    barPeso_ = new ColorBar(Qt::Horizontal, gb_);
    barPeso_->setGeometry(33, 36, 112, 10);
    barVol_ = new ColorBar(Qt::Horizontal, gb_);
    barVol_->setGeometry(33, 68, 112, 10);
    barAlt_ = new ColorBar(Qt::Vertical, gb_);
    barAlt_->setGeometry(9, 21, 10, 80);
    lblPeso_ = new QLabel(gb_);
    lblVol_ = new QLabel(gb_);
    lblAlt_ = new QLabel(gb_);
    lblFolga_ = new QLabel(gb_);
    underline_ = new QWidget(gb_);
    underline_->setGeometry(barAlt_->x(), barAlt_->y() + barAlt_->height(), 65, 1);
    fillWith(underline_, Qt::black);
    kind_ = new QLabel(gb_);
    kind_->setGeometry(barPeso_->x() + barPeso_->width() - 30, kCollapsedHeight - 65, 25, 25);
    kind_->setScaledContents(true);
    if (container_)
        kind_->setPixmap(cardKindIcon(container_->tipo));

    scroll_ = new SectionList(card_, containerMenu);
    scroll_->setGeometry(5, gb_->y() + gb_->height() + 7, 160, 195);
    connect(scroll_->area(), &SectionArea::mouseDown, this,
            [this](QMouseEvent* e) { emit containerMouseDown(index_, e); });
    connect(scroll_->area(), &SectionArea::dragOver, this,
            [this](QDragMoveEvent* e) { emit containerDragOver(index_, e); });
    connect(scroll_->area(), &SectionArea::dragDrop, this,
            [this](QDropEvent* e) { emit containerDrop(index_, e); });

    // A drop anywhere on the card outside its section list (all of a collapsed
    // card) goes to the container, as one on the list's empty space does.
    card_->setAcceptDrops(true);
    card_->installEventFilter(this);

    grip_ = new CardGrip(this, card_);
    grip_->setGeometry(2, scroll_->y() + scroll_->height(), kWidth - 4, 8);

    // Place the card where the container says, kept inside the area, and write
    // the corrected position back so the next save stores it.
    const QPoint pos = container_ ? clamped(container_->vx, container_->vy) : QPoint(0, 0);
    moveTo(pos.x(), pos.y());
    card_->show();
    retranslate();
}

ContainerView::~ContainerView()
{
    // The card's widgets go with the card.
    delete card_.data();
}

bool ContainerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == card_) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            emit containerDragOver(index_, static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            emit containerDrop(index_, static_cast<QDropEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* ContainerView::titleBar() const { return title_; }
QColor ContainerView::titleColor() const { return title_->color; }
QString ContainerView::titleHint() const { return title_->toolTip(); }
QWidget* ContainerView::grip() const { return grip_; }

QPoint ContainerView::clamped(int left, int top) const
{
    const int maxLeft = area_->width() - kWidth;
    const int maxTop = area_->height() - card_->height();
    // Within the area; an area smaller than the card keeps the card's top-left visible.
    left = std::max(0, std::min(std::max(0, left), maxLeft));
    top = std::max(0, std::min(std::max(0, top), maxTop));
    return {left, top};
}

void ContainerView::moveTo(int left, int top)
{
    const QPoint p = clamped(left, top);
    left_ = p.x();
    top_ = p.y();
    card_->move(left_, top_);
    if (container_) {
        container_->vx = left_;
        container_->vy = top_;
    }
}

void ContainerView::setTitleColor(const QColor& c)
{
    title_->color = c;
    title_->update();
}

void ContainerView::titlePressed(QPoint pos)
{
    titleDown_ = true;
    pressPoint_ = pos;
    dragStart_ = QPoint(left_, top_);
    setTitleColor(kTitlePressed);
    card_->raise();
}

void ContainerView::titleMoved(QPoint pos)
{
    if (!titleDown_)
        return;
    moveTo(pos.x() + left_ - pressPoint_.x(), pos.y() + top_ - pressPoint_.y());
}

void ContainerView::titleReleased()
{
    if (!titleDown_)
        return;
    titleDown_ = false;
    atualiza();  // back to the normal (or rule) colour
    if (drawLines_)
        drawLines_->trigger();
    // The place is part of the file: the window makes it an undoable step.
    if (QPoint(left_, top_) != dragStart_)
        emit cardDragged(index_, dragStart_, QPoint(left_, top_));
}

void ContainerView::gripPressed(QPoint pos)
{
    pressPoint_ = pos;
    card_->raise();
}

void ContainerView::gripMoved(QPoint pos)
{
    const int dy = pos.y() - pressPoint_.y();
    int gripTop = std::max(grip_->y() + dy, scroll_->y() + 60);
    // The grown card must still fit in the area.
    gripTop = std::max(scroll_->y() + 60, std::min(gripTop, area_->height() - top_ - grip_->height() - 2));
    grip_->move(grip_->x(), gripTop);
    card_->resize(kWidth, gripTop + grip_->height() + 2);
    scroll_->resize(scroll_->width(), gripTop - scroll_->y());
    atualiza();
}

void ContainerView::toggleExpanded()
{
    expanded_ = !expanded_;
    if (expanded_) {
        card_->resize(kWidth, grip_->y() + grip_->height() + 2);
        collapse_->setIcon(Icons::cardIcon(Icons::CardCollapse));
    } else {
        card_->resize(kWidth, kCollapsedHeight);
        collapse_->setIcon(Icons::cardIcon(Icons::CardExpand));
    }
    // An expanded card near the bottom edge moves up to stay inside the area.
    moveTo(left_, top_);
    card_->raise();
}

void ContainerView::retranslate()
{
    settings_->setToolTip(qtr("Container settings"));
    collapse_->setToolTip(qtr("Show or hide the sections"));
    atualiza();
}

void ContainerView::placeFigureLabels()
{
    for (QLabel* l : {lblPeso_, lblVol_, lblAlt_, lblFolga_})
        l->adjustSize();
    lblPeso_->move(barPeso_->x(), barPeso_->y() - 2 - lblPeso_->height());
    lblVol_->move(barVol_->x(), barVol_->y() - 2 - lblVol_->height());
    const int barBottom = barAlt_->y() + barAlt_->height();
    lblAlt_->move(barAlt_->x() + barAlt_->width() + 2, barBottom - lblAlt_->height());
    lblFolga_->move(barAlt_->x(), barBottom + 6);
}

void ContainerView::atualiza()
{
    if (!container_)
        return;
    const Container& c = *container_;

    const bool ruled = c.rule.rule_set && c.rule.rule_tag == formatReal(c.diamExt);
    if (!titleDown_)
        setTitleColor(ruled ? kTitleRule : kTitleNormal);
    // A container that breaks a validity rule says so on its title, the reasons in its tooltip.
    const QString reasons = invalidReasons(c);
    title_->setToolTip(!reasons.isEmpty() ? reasons : ruled ? QString::fromStdString(c.rule.rule_text) : QString());
    title_->text = QString::fromStdString(c.nome) +
                   (reasons.isEmpty() ? QString() : QStringLiteral(" (") + qtr("invalid") + QStringLiteral(")"));
    gb_->setToolTip(reasons);
    title_->update();

    scroll_->stack(views(), kSectionPitch);
    for (TramoView* v : views())
        v->atualiza();

    gb_->setTitle(QStringLiteral("  ") + QString::fromStdString(c.descr) + QStringLiteral("  "));
    lblFolga_->setText(c.tipo == kReel ? qtr("Clearance: ") + FigureTexts::clearance(c) : qtr("Clearance: "));
    showFigure(lblPeso_, qtr("Weight: ") + FigureTexts::shortWeight(c), barPeso_,
               figureBar(c, spoolmar::weightPercent(c)));
    showFigure(lblAlt_, qtr("Height: ") + FigureTexts::height(c), barAlt_,
               figureBar(c, spoolmar::heightPercent(c)));
    showFigure(lblVol_, qtr("Volume: ") + FigureTexts::shortVolume(c), barVol_,
               figureBar(c, spoolmar::volumePercent(c)));
    placeFigureLabels();
}
