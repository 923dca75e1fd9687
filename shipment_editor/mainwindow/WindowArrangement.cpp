/*
 * Lays out the MDI sub-windows of one QMdiArea and fills the Window menu that switches between
 * them. Tiling, cascading and placing a new window all skip minimized windows, and
 * arrangeMinimized handles only those. Tiling divides the viewport evenly. Cascading and
 * placeAtCascadeEnd both go through cascadePlace, so a new window lands where a fresh cascade
 * would put the last window. The menu is rebuilt from scratch on every call.
 */
#include "shipment_editor/mainwindow/WindowArrangement.h"

#include <algorithm>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>

namespace spoolmar::windows {

namespace {

// A shipment window is still readable at this size: its header and pages fit.
constexpr QSize kSmallestCascaded(700, 450);

// Cascaded windows: each one a title bar lower and further right than the one
// before, all of one size, as large as the area leaves them. Rather than shrink
// below `smallest`, the cascade starts again at the top left.
QRect cascadePlace(int index, int count, const QRect& area, int step, QSize smallest)
{
    // An area smaller than `smallest` makes both fit counts 1, so every window takes the whole
    // area.
    smallest = smallest.boundedTo(area.size());
    // A style that reports zero or negative metrics would otherwise divide by zero below.
    step = std::max(step, 1);
    const int fitX = (area.width() - smallest.width()) / step + 1;
    const int fitY = (area.height() - smallest.height()) / step + 1;
    // Example: area 1000x700, step 30: fitX = 300/30+1 = 11 and fitY = 250/30+1 = 9. Four windows
    // give 4 places of 910x610. Twenty windows give 9 places of 760x460, and index 9 wraps to k =
    // 0.
    const int places = std::max(1, std::min({count, fitX, fitY}));
    // For placeAtCascadeEnd with no shown windows, index -1 % 1 is 0, so the window goes to the
    // top left.
    const int k = index % places;
    const QSize size(area.width() - (places - 1) * step, area.height() - (places - 1) * step);
    return QRect(area.topLeft() + QPoint(k * step, k * step), size);
}

// One cascade step is a title bar plus a frame, so each title stays visible below the one before.
int cascadeStep(const QMdiSubWindow* sub)
{
    const QStyle* st = sub->style();
    return st->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) +
           st->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
}

QList<QMdiSubWindow*> shownWindows(QMdiArea* area, QMdiArea::WindowOrder order)
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* s : area->subWindowList(order))
        if (!s->isMinimized())
            shown.append(s);
    return shown;
}

}  // namespace

void tile(QMdiArea* area, Qt::Orientation direction)
{
    // Creation order keeps each window's slice the same between repeated tilings.
    const QList<QMdiSubWindow*> shown = shownWindows(area, QMdiArea::CreationOrder);
    if (shown.isEmpty())
        return;
    const QRect r = area->viewport()->rect();
    const bool stacked = direction == Qt::Vertical;
    // Integer division leaves any remainder unused at the far edge. For example, 1000 pixels over
    // 3 windows gives slices of 333 and leaves one pixel free.
    const int slice = (stacked ? r.height() : r.width()) / int(shown.size());
    int at = 0;
    for (QMdiSubWindow* s : shown) {
        // Restores maximized windows first; otherwise the geometry set next would not take effect.
        s->showNormal();
        if (stacked)
            s->setGeometry(0, at, r.width(), slice);
        else
            s->setGeometry(at, 0, slice, r.height());
        at += slice;
    }
}

void cascade(QMdiArea* area)
{
    // Stacking order runs from back to front, so raising each window in turn keeps their relative
    // order.
    QList<QMdiSubWindow*> shown = shownWindows(area, QMdiArea::StackingOrder);
    if (shown.isEmpty())
        return;
    // The active window ends in front, at the last place.
    QMdiSubWindow* active = area->currentSubWindow();
    // removeOne fails for a minimized active window, which then stays out of the cascade.
    if (active && shown.removeOne(active))
        shown.append(active);
    const QRect r = area->viewport()->rect();
    const int count = int(shown.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* s = shown[i];
        s->showNormal();
        s->setGeometry(cascadePlace(i, count, r, cascadeStep(s), kSmallestCascaded));
        // Raising in loop order leaves the last window placed, the active one if it is shown, in
        // front.
        s->raise();
    }
    // Raising does not activate, so focus is given back to the window that had it.
    if (active)
        area->setActiveSubWindow(active);
}

void arrangeMinimized(QMdiArea* area)
{
    const QRect r = area->viewport()->rect();
    int x = 0;
    // Rows grow upward from the viewport's bottom pixel. Each window's bottom edge sits on y.
    int y = r.bottom();
    for (QMdiSubWindow* s : area->subWindowList()) {
        if (!s->isMinimized())
            continue;
        const QSize size = s->size();
        // The x > 0 test keeps a window wider than the area on its own row instead of wrapping
        // forever.
        if (x > 0 && x + size.width() > r.width()) {
            x = 0;
            // The next row rises by the height of the window that wrapped, not by the tallest
            // window in the row.
            y -= size.height();
        }
        s->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void placeAtCascadeEnd(QMdiArea* area, QMdiSubWindow* sub)
{
    // The count includes `sub` when it is already in the area and not minimized, so it gets the
    // last place of that cascade.
    const int count = int(shownWindows(area, QMdiArea::CreationOrder).size());
    sub->setGeometry(cascadePlace(count - 1, count, area->viewport()->rect(), cascadeStep(sub), kSmallestCascaded));
}

void fillWindowMenu(QMenu* menu, QMdiArea* area, const QList<QAction*>& arrangements,
                    const std::function<QString(QMdiSubWindow*)>& tipOf)
{
    // clear() deletes the per-window actions this menu created earlier; the arrangement actions
    // are only added and removed.
    menu->clear();
    for (QAction* a : arrangements)
        menu->addAction(a);
    const auto subs = area->subWindowList();
    if (!subs.isEmpty())
        menu->addSeparator();
    QMdiSubWindow* current = area->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        // "&" in a file name is no accelerator.
        QString shown = sub->windowTitle();
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only entries 1 to 9 get a digit accelerator; from 10 on the number is plain text.
        const QString text =
            n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(shown) : QStringLiteral("%1 %2").arg(n).arg(shown);
        QAction* a = menu->addAction(text);
        a->setToolTip(tipOf(sub));
        a->setCheckable(true);
        a->setChecked(sub == current);
        // The QPointer turns a click on the entry of a window closed since the menu was filled
        // into a no-op. Using the area as context drops the connection together with the area.
        QObject::connect(a, &QAction::triggered, area, [area, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub) {
                // A minimized window is restored first, so activating it also shows it.
                if (sub->isMinimized())
                    sub->showNormal();
                area->setActiveSubWindow(sub);
            }
        });
    }
}

}  // namespace spoolmar::windows
