/*
 * Holds the shared parts of the container views: a 0..100 bar that restyles only when its colour
 * changes, helpers that put a figure on a label and its bar and gather a container's broken rules,
 * and the dark scroll box whose surface turns clicks, menu requests and drops on empty space into
 * signals.
 */
#include "shipment_editor/views/ViewParts.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/calc/ShipmentFigures.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "desktop/BgrColor.h"

// ---- ColorBar -------------------------------------------------------------------

ColorBar::ColorBar(Qt::Orientation orientation, QWidget* parent) : QProgressBar(parent)
{
    setOrientation(orientation);
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
    applyColor(normalColor());
}

QColor ColorBar::normalColor() { return bgrColor(0x000000); }
QColor ColorBar::fullColor() { return bgrColor(0x0000FF); }

void ColorBar::setPosition(int position)
{
    position = std::clamp(position, 0, 100);
    setValue(position);
    applyColor(spoolmar::barIsRed(position) ? fullColor() : normalColor());
}

void ColorBar::applyColor(const QColor& c)
{
    // color_ starts as an invalid QColor, so the constructor's first call always applies the
    // sheet.
    if (c == color_)
        return;
    color_ = c;
    // Style sheets are costly to apply: only when the colour really changes.
    setStyleSheet(QStringLiteral("QProgressBar { background-color: %1; border: 1px solid #6d7f8c; }"
                                 "QProgressBar::chunk { background-color: %2; }")
                      .arg(bgrCss(0xF0CAA6), c.name()));
}

int figureBar(const spoolmar::ContainerFigures& f, double percent)
{
    // Untrusted figures pin the bar at 100, the red end, whatever the percent.
    return f.trusted ? spoolmar::barPosition(percent) : 100;
}

QString invalidReasons(const Container& c)
{
    // Breaches come in order: the container's own rules, then its fit, then for each section its
    // rules followed by those of its structure. Sections without a structure add nothing for it.
    auto breaches = spoolmar::validate(c);
    for (auto& b : spoolmar::validateFit(c))
        breaches.push_back(std::move(b));
    for (const auto& t : c.tramos()) {
        for (auto& b : spoolmar::validate(*t))
            breaches.push_back(std::move(b));
        if (t->est)
            for (auto& b : spoolmar::validate(*t->est))
                breaches.push_back(std::move(b));
    }
    return spoolmar::breachList(breaches);
}

void showFigure(QLabel* label, const QString& text, ColorBar* bar, int position)
{
    label->setText(text);
    bar->setPosition(position);
    // The label's text takes the colour that setPosition just chose, so a full bar shows a red
    // label.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, bar->barColor());
    label->setPalette(pal);
}

// ---- SectionArea ----------------------------------------------------------------

SectionArea::SectionArea(QWidget* parent, QMenu* popup) : QWidget(parent), popup_(popup)
{
    // Without this, Qt sends no drag events to the area.
    setAcceptDrops(true);
}

void SectionArea::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(e);
    e->accept();
}

void SectionArea::contextMenuEvent(QContextMenuEvent* e)
{
    if (popup_)
        popup_->popup(e->globalPos());
    e->accept();
}

// Enter goes out as dragOver too: QDragEnterEvent is a QDragMoveEvent, so one handler serves both.
void SectionArea::dragEnterEvent(QDragEnterEvent* e) { emit dragOver(e); }
void SectionArea::dragMoveEvent(QDragMoveEvent* e) { emit dragOver(e); }
void SectionArea::dropEvent(QDropEvent* e) { emit dragDrop(e); }

// ---- SectionList ----------------------------------------------------------------

SectionList::SectionList(QWidget* parent, QMenu* popup) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area keeps the size that stack() gives it instead of following the viewport.
    setWidgetResizable(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgrColor(0x1E2114));
    setPalette(pal);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    area_ = new SectionArea(nullptr, popup);
    area_->setPalette(pal);
    area_->setAutoFillBackground(true);
    setWidget(area_);
}
