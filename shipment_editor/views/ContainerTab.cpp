#include "shipment_editor/views/ContainerTab.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/BgrColor.h"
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
    f.setPointSize(12);
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

ContainerTab::ContainerTab(int index, Container* container, QMenu* containerMenu, QMenu* sectionMenu,
                           QWidget* parent)
    : QWidget(parent), SectionViews(sectionMenu), index_(index), container_(container)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgrColor(0x99CAA9));
    setPalette(pal);

    barPeso_ = new ColorBar(Qt::Horizontal, this);
    barVol_ = new ColorBar(Qt::Horizontal, this);
    barAlt_ = new ColorBar(Qt::Vertical, this);
    scroll_ = new SectionList(this, containerMenu);
    lblPeso_ = makeLabel(this);
    lblVol_ = makeLabel(this);
    lblAlt_ = makeLabel(this);
    lblGrupo_ = makeLabel(this);
    lblGrupoCap_ = makeLabel(this);
    line1_ = makeLine(this);
    line2_ = makeLine(this);
    line3_ = makeLine(this);
    // The image is made when the page is first drawn: a shipment of many
    // containers would otherwise hold megabytes per page never looked at.
    panel_ = new ImageBox(this);

    connect(scroll_->area(), &SectionArea::mouseDown, this,
            [this](QMouseEvent* e) { emit containerMouseDown(index_, e); });
    connect(scroll_->area(), &SectionArea::dragOver, this,
            [this](QDragMoveEvent* e) { emit containerDragOver(index_, e); });
    connect(scroll_->area(), &SectionArea::dragDrop, this,
            [this](QDropEvent* e) { emit containerDrop(index_, e); });

    layoutFixed();
    applyResizeRule();
    retranslate();
}

ContainerTab::~ContainerTab() = default;

QWidget* ContainerTab::drawingPanel() const { return panel_; }

const QImage& ContainerTab::drawing() const { return panel_->image(); }

void ContainerTab::layoutFixed()
{
    barPeso_->setGeometry(12, 34, 265, 12);
    barVol_->setGeometry(12, barPeso_->geometry().bottom() + 1 + 36, 265, 12);
}

void ContainerTab::applyResizeRule()
{
    const int h = height();
    const int w = width();
    const int top = barVol_->geometry().bottom() + 1 + 10;
    scroll_->setGeometry(10, top, 478, std::max(0, h - 150));
    const int barHeight = std::max(0, h - 70);
    const int scrollBottom = top + scroll_->height();
    barAlt_->setGeometry(10 + 478 + 5, scrollBottom - barHeight, 12, barHeight);
    const int panelLeft = barAlt_->x() + barAlt_->width() + 5;
    const QSize panelSize(std::max(0, w - 532), std::max(0, h - 57));
    panel_->setGeometry(panelLeft, 10, panelSize.width(), panelSize.height());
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
    applyResizeRule();
    atualiza();
}

void ContainerTab::retranslate() { atualiza(); }

void ContainerTab::placeLabels()
{
    for (QLabel* l : {lblPeso_, lblVol_, lblAlt_, lblGrupo_, lblGrupoCap_})
        l->adjustSize();
    lblPeso_->move(barPeso_->x() + 10, barPeso_->y() - lblPeso_->height() - 4);
    lblVol_->move(barVol_->x() + 10, barVol_->y() - lblVol_->height() - 4);
    lblAlt_->move(barAlt_->x() - lblAlt_->width() - 5, barAlt_->y());
    // A long weight text would run into the height text: the height steps down
    // below it rather than overlap.
    if (lblAlt_->geometry().intersects(lblPeso_->geometry().adjusted(0, 0, 8, 0)))
        lblAlt_->move(lblAlt_->x(), lblPeso_->geometry().bottom() + 3);
    const int right = barAlt_->x() - 5;
    lblGrupo_->move(right - lblGrupo_->width(), barVol_->y() - 4);
    lblGrupoCap_->move(right - lblGrupoCap_->width(), barVol_->y() - lblVol_->height() - 4);

    // Thin rules: one left of each horizontal bar, one over the height bar.
    const int tall = barPeso_->geometry().bottom() + 1 - lblPeso_->y();
    line1_->setGeometry(barPeso_->x() - 2, barPeso_->geometry().bottom() + 1 - tall, 2, tall);
    line2_->setGeometry(barVol_->x() - 2, barVol_->geometry().bottom() + 1 - tall, 2, tall);
    const int right3 = barAlt_->x() + barAlt_->width();
    line3_->setGeometry(lblAlt_->x(), barAlt_->y() - 2, std::max(0, right3 - lblAlt_->x()), 2);
}

void ContainerTab::atualiza()
{
    scroll_->stack(views(), kSectionPitch);
    for (TramoViewEx* v : views())
        v->atualiza();

    if (!container_)
        return;
    Container& c = *container_;
    c.recalcPeso();
    if (isVisible()) {
        // A panel larger than the standard image gets an image of its own size.
        const QSize imageSize = panel_->size().expandedTo(QSize(kImageWidth, kImageHeight));
        QImage& img = panel_->image();
        if (img.size() != imageSize)
            img = QImage(imageSize, QImage::Format_RGB32);
        img.fill(Qt::white);
        drawContainer(c, img, 0, 0, panel_->height(), panel_->width());
        panel_->update();
        drawingStale_ = false;
    } else {
        // Same figures without the picture, which is drawn when the page shows.
        c.calcula(nullptr, 0, 0, panel_->height(), panel_->width());
        drawingStale_ = true;
    }

    showFigure(lblPeso_, qtr("Weight: ") + FigureTexts::weightWithSafety(c), barPeso_,
               spoolmar::barPosition(spoolmar::weightPercent(c)));
    showFigure(lblAlt_, qtr("Height: ") + FigureTexts::height(c), barAlt_,
               spoolmar::barPosition(spoolmar::heightPercent(c)));
    showFigure(lblVol_, qtr("Volume: ") + FigureTexts::volumeWithSafety(c), barVol_,
               spoolmar::barPosition(spoolmar::volumePercent(c)));

    const bool grouped = !c.group.empty();
    lblGrupo_->setText(grouped ? QString::fromStdString(c.group) : QString());
    lblGrupoCap_->setText(grouped ? qtr("Group:") : QString());
    placeLabels();
}
