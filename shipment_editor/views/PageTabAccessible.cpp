/*
 * Answers assistive-tool queries for one tab of a PageStrip by forwarding them to the strip with
 * the tab's index. The strip is held through QPointer, and each query first checks isValid(),
 * which fails once the strip is gone or the index is at or past its count. Such a tab answers with
 * empty text and rect and an invalid state. Its one action, press, makes the tab current.
 */
#include "shipment_editor/views/PageTabAccessible.h"

#include "shipment_editor/views/PageStrip.h"

namespace spoolmar {

PageTabAccessible::PageTabAccessible(PageStrip* strip, int index) : strip_(strip), index_(index) {}

bool PageTabAccessible::isValid() const { return strip_ && index_ >= 0 && index_ < strip_->count(); }

QWindow* PageTabAccessible::window() const
{
    QAccessibleInterface* p = parent();
    return p ? p->window() : nullptr;
}

QAccessibleInterface* PageTabAccessible::parent() const
{
    // The parent is the strip's own interface, looked up from QAccessible on each call rather than
    // stored.
    return strip_ ? QAccessible::queryAccessibleInterface(strip_.data()) : nullptr;
}

QString PageTabAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return {};
    return strip_->tabText(index_);
}

QRect PageTabAccessible::rect() const
{
    if (!isValid())
        return {};
    // Clipped to the tab area, so a tab partly under the arrows reports only its shown part and a
    // hidden one an empty rect; the result is in screen coordinates.
    const QRect r = strip_->tabRect(index_).intersected(strip_->tabArea());
    return r.isEmpty() ? QRect() : QRect(strip_->mapToGlobal(r.topLeft()), r.size());
}

QAccessible::State PageTabAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.selectable = true;
    s.focusable = true;
    const bool current = strip_->currentIndex() == index_;
    s.selected = current;
    s.focused = current && strip_->hasFocus();
    const QRect r = strip_->tabRect(index_);
    // A tab is invisible and offscreen when the strip is hidden or the tab is scrolled wholly out
    // of the tab area.
    s.invisible = !strip_->isVisible() || !strip_->tabArea().intersects(r);
    s.offscreen = s.invisible;
    return s;
}

void* PageTabAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // Only the action interface is offered, so that tools can press the tab.
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList PageTabAccessible::actionNames() const { return {pressAction()}; }

void PageTabAccessible::doAction(const QString& name)
{
    if (isValid() && name == pressAction())
        strip_->setCurrentIndex(index_);
}

}  // namespace spoolmar
