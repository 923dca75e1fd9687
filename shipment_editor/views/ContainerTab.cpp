#include "shipment_editor/views/ContainerTab.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/Container.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/BgrColor.h"
#include "desktop/ZoomArea.h"
#include "shipment_editor/views/ContainerDrawing.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/ViewParts.h"

namespace {

QWidget* makeLine(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::black);
    w->setPalette(pal);
    return w;
}

QLabel* makeLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setPointSize(ContainerTab::kLabelPointSize);
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

ContainerTab::ContainerTab(int index, Container* container, FillSource fill, QMenu* containerMenu, QMenu* sectionMenu,
                           QWidget* parent)
    : QWidget(parent), SectionViews(sectionMenu), index_(index), container_(container), fill_(std::move(fill))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgrColor(0x99CAA9));
    setPalette(pal);

    // The page's parts stand on a surface of at least the smallest readable size;
    // a smaller page scrolls it rather than cut the drawing or squeeze it.
    frame_ = new QScrollArea(this);
    frame_->setFrameShape(QFrame::NoFrame);
    // Only a surface to scroll: Tab from the tab strip goes on to the section list, where
    // Up and Down choose a section, instead of stopping here where they only scroll.
    frame_->setFocusPolicy(Qt::NoFocus);
    frame_->setWidgetResizable(false);
    frame_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget;
    content_->setAutoFillBackground(true);
    content_->setPalette(pal);
    frame_->setWidget(content_);
    QWidget* on = content_;

    barPeso_ = new ColorBar(Qt::Horizontal, on);
    barVol_ = new ColorBar(Qt::Horizontal, on);
    barAlt_ = new ColorBar(Qt::Vertical, on);
    scroll_ = new SectionList(on, containerMenu);
    lblPeso_ = makeLabel(on);
    lblVol_ = makeLabel(on);
    lblAlt_ = makeLabel(on);
    lblGrupo_ = makeLabel(on);
    lblGrupoCap_ = makeLabel(on);
    line1_ = makeLine(on);
    line2_ = makeLine(on);
    line3_ = makeLine(on);
    // The image is made when the page is first drawn: a shipment of many
    // containers would otherwise hold megabytes per page never looked at.
    // The drawing fits its place; zoomed in, it scrolls there, the figures and the
    // sections staying where they are.
    zoom_ = new spoolmar::ZoomArea(on);
    zoom_->setObjectName(QStringLiteral("drawing"));
    zoom_->viewport()->setAutoFillBackground(false);
    panel_ = new ImageBox(zoom_);
    zoom_->setWidget(panel_);
    connect(zoom_, &spoolmar::ZoomArea::zoomChanged, this, [this] { atualiza(); });

    connect(scroll_->area(), &SectionArea::mouseDown, this,
            [this](QMouseEvent* e) { emit containerMouseDown(index_, e); });
    connect(scroll_->area(), &SectionArea::dragOver, this,
            [this](QDragMoveEvent* e) { emit containerDragOver(index_, e); });
    connect(scroll_->area(), &SectionArea::dragDrop, this,
            [this](QDropEvent* e) { emit containerDrop(index_, e); });

    layoutFixed();
    sizeContent();
    applyResizeRule();
    retranslate();
}

ContainerTab::~ContainerTab() = default;

QWidget* ContainerTab::drawingPanel() const { return zoom_; }

const QImage& ContainerTab::drawing() const { return panel_->image(); }

void ContainerTab::layoutFixed()
{
    barPeso_->setGeometry(12, 34, 265, 12);
    barVol_->setGeometry(12, barPeso_->geometry().bottom() + 1 + 36, 265, 12);
}

QSize ContainerTab::smallestReadable()
{
    return {kLeftColumn + kSmallestDrawing.width(), kDrawingMargin + kSmallestDrawing.height()};
}

void ContainerTab::sizeContent()
{
    // The page's own size where it is large enough; otherwise the smallest readable
    // one in that direction, with a scroll bar, which takes room in the other.
    const QSize least = smallestReadable();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame_);
    int w = width();
    int h = height();
    bool across = w < least.width();
    bool down = h - (across ? bar : 0) < least.height();
    across = across || w - (down ? bar : 0) < least.width();
    if (across)
        h -= bar;
    if (down)
        w -= bar;
    frame_->setGeometry(rect());
    content_->resize(std::max(w, least.width()), std::max(h, least.height()));
}

void ContainerTab::applyResizeRule()
{
    const int h = content_->height();
    const int w = content_->width();
    const int top = barVol_->geometry().bottom() + 1 + 10;
    scroll_->setGeometry(10, top, 478, std::max(0, h - 150));
    const int barHeight = std::max(0, h - 70);
    const int scrollBottom = top + scroll_->height();
    barAlt_->setGeometry(10 + 478 + 5, scrollBottom - barHeight, 12, barHeight);
    const int panelLeft = barAlt_->x() + barAlt_->width() + 5;
    const QSize panelSize(std::max(0, w - kLeftColumn), std::max(0, h - kDrawingMargin));
    zoom_->setGeometry(panelLeft, 10, panelSize.width(), panelSize.height());
    zoom_->sizeDrawing();
}

void ContainerTab::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (drawingStale_)
        atualiza();
}

void ContainerTab::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    sizeContent();
    applyResizeRule();
    atualiza();
}

void ContainerTab::retranslate() { atualiza(); }

void ContainerTab::placeLabels()
{
    QFont weightFont = lblPeso_->font();
    weightFont.setPointSize(kLabelPointSize);
    lblPeso_->setFont(weightFont);
    for (QLabel* l : {lblPeso_, lblVol_, lblAlt_, lblGrupo_, lblGrupoCap_})
        l->adjustSize();
    lblPeso_->move(barPeso_->x() + 10, barPeso_->y() - lblPeso_->height() - 4);
    lblVol_->move(barVol_->x() + 10, barVol_->y() - lblVol_->height() - 4);
    lblAlt_->move(barAlt_->x() - lblAlt_->width() - 5, barAlt_->y());
    // A long weight text (a large carousel, or in Portuguese) runs into the height
    // text on the same line: the weight text takes a smaller font first; only when
    // even that does not clear it, the height steps down below it.
    const auto clash = [&] { return lblAlt_->geometry().intersects(lblPeso_->geometry().adjusted(0, 0, 8, 0)); };
    while (clash() && weightFont.pointSize() > kSmallestLabelPointSize) {
        weightFont.setPointSize(weightFont.pointSize() - 1);
        lblPeso_->setFont(weightFont);
        lblPeso_->adjustSize();
        lblPeso_->move(barPeso_->x() + 10, barPeso_->y() - lblPeso_->height() - 4);
    }
    if (clash())
        lblAlt_->move(lblAlt_->x(), lblPeso_->geometry().bottom() + 3);
    const int right = barAlt_->x() - 5;
    lblGrupo_->move(right - lblGrupo_->width(), barVol_->y() - 4);
    lblGrupoCap_->move(right - lblGrupoCap_->width(), barVol_->y() - lblVol_->height() - 4);

    // Thin rules: one left of each horizontal bar, one over the height bar.
    const int tall = barPeso_->geometry().bottom() + 1 - lblPeso_->y();
    line1_->setGeometry(barPeso_->x() - 2, barPeso_->geometry().bottom() + 1 - tall, 2, tall);
    line2_->setGeometry(barVol_->x() - 2, barVol_->geometry().bottom() + 1 - tall, 2, tall);
    // The rule over the height bar starts at the height text, and never left of the
    // end of the weight text, which it would cross.
    const int right3 = barAlt_->x() + barAlt_->width();
    int left3 = lblAlt_->x();
    if (lblPeso_->geometry().bottom() >= barAlt_->y() - 2)
        left3 = std::max(left3, lblPeso_->geometry().right() + 8);
    line3_->setGeometry(left3, barAlt_->y() - 2, std::max(0, right3 - left3), 2);
}

void ContainerTab::atualiza()
{
    scroll_->stack(views(), kSectionPitch);
    for (TramoViewEx* v : views())
        v->atualiza();

    if (!container_)
        return;
    Container& c = *container_;
    if (isVisible() && fill_) {
        // A panel larger than the standard image gets an image of its own size.
        const QSize imageSize = panel_->size().expandedTo(QSize(kImageWidth, kImageHeight));
        QImage& img = panel_->image();
        if (img.size() != imageSize)
            img = QImage(imageSize, QImage::Format_RGB32);
        img.fill(Qt::white);
        drawContainer(c, fill_(), img, 0, 0, panel_->height(), panel_->width());
        panel_->update();
        drawingStale_ = false;
    } else {
        drawingStale_ = true;  // drawn when the page shows
    }

    static const spoolmar::ContainerFigures none = [] {
        spoolmar::ContainerFigures n;
        n.trusted = false;
        return n;
    }();
    const spoolmar::ContainerFigures& f = fill_ ? fill_() : none;
    showFigure(lblPeso_, qtr("Weight: ") + FigureTexts::weightWithSafety(f), barPeso_, figureBar(f, f.weightPercent));
    showFigure(lblAlt_, qtr("Height: ") + FigureTexts::height(f), barAlt_, figureBar(f, f.heightPercent));
    showFigure(lblVol_, qtr("Volume: ") + FigureTexts::volumeWithSafety(f), barVol_, figureBar(f, f.pctVol));

    const QString reasons = invalidReasons(c);
    for (QLabel* l : {lblPeso_, lblAlt_, lblVol_})
        l->setToolTip(reasons);

    const bool grouped = !c.group.empty();
    lblGrupo_->setText(grouped ? QString::fromStdString(c.group) : QString());
    lblGrupoCap_->setText(grouped ? qtr("Group:") : QString());
    placeLabels();
}
