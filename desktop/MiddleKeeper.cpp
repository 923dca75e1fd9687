#include "desktop/MiddleKeeper.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace spoolmar {

MiddleKeeper::MiddleKeeper(QScrollArea* area) : QObject(area), area_(area), lastWidth_(area->viewport()->width())
{
    area->viewport()->installEventFilter(this);
}

bool MiddleKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Resize || watched != area_->viewport())
        return false;
    // The width last seen, not the event's old size: a window restored from maximized is
    // shown afresh, and its viewport's first resize then has no old size.
    const int before = lastWidth_;
    const int now = static_cast<QResizeEvent*>(event)->size().width();
    lastWidth_ = now;
    if (before <= 0 || now <= 0 || before == now)
        return false;
    QScrollBar* bar = area_->horizontalScrollBar();
    const bool queued = pending_.has_value();
    pending_ = pending_.value_or(bar->value()) + (before - now) / 2;
    // The area sets its scroll range after its viewport is resized: the place is taken
    // once that is done.
    if (!queued)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (pending_)
                    area_->horizontalScrollBar()->setValue(*pending_);
                pending_.reset();
            },
            Qt::QueuedConnection);
    return false;
}

}  // namespace spoolmar
