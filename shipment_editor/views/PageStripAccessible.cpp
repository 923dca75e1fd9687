/*
 * Exposes a PageStrip to assistive tools as a page tab list whose children are the tabs, numbered
 * from 0, followed by the strip's two scroll buttons. A factory registered once with QAccessible
 * makes the interface for each PageStrip. Tab interfaces are made by child() only when asked for,
 * registered with QAccessible, cached by index and deleted with the list's interface. The buttons
 * are found by the object names scrollLeft and scrollRight, so the lookups depend on the strip's
 * arrows carrying those names.
 */
#include "shipment_editor/views/PageStripAccessible.h"

#include <QToolButton>

#include "shipment_editor/views/PageStrip.h"
#include "shipment_editor/views/PageTabAccessible.h"

namespace spoolmar {

namespace {

// Qt calls this for each object it needs an interface for; only an object of that exact class name
// that casts to PageStrip gets one, and anything else gets null.
QAccessibleInterface* makeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("spoolmar::PageStrip"))
        if (auto* strip = qobject_cast<PageStrip*>(object))
            return new PageStripAccessible(strip);
    return nullptr;
}

}  // namespace

void PageStripAccessible::installFactory()
{
    // The function-local static runs the lambda once, so repeated calls never install the factory
    // twice.
    static const bool installed = [] {
        QAccessible::installFactory(makeAccessible);
        return true;
    }();
    (void)installed;
}

PageStripAccessible::PageStripAccessible(PageStrip* strip) : QAccessibleWidget(strip, QAccessible::PageTabList) {}

// Each cached tab interface was registered with QAccessible, so it is deleted through QAccessible
// by its id.
PageStripAccessible::~PageStripAccessible()
{
    for (const auto& [index, id] : tabs_)
        QAccessible::deleteAccessibleInterface(id);
}

PageStrip* PageStripAccessible::strip() const { return static_cast<PageStrip*>(object()); }

// Two more than the tab count: the left and right scroll buttons always follow the tabs, shown or
// not.
int PageStripAccessible::childCount() const { return strip()->count() + 2; }

QAccessibleInterface* PageStripAccessible::child(int index) const
{
    const int n = strip()->count();
    if (index < 0 || index >= n + 2)
        return nullptr;
    // Index n is the left arrow and n + 1 the right; with 3 tabs, child 3 is scrollLeft and child
    // 4 is scrollRight.
    if (index >= n) {
        const char* name = index == n ? "scrollLeft" : "scrollRight";
        return QAccessible::queryAccessibleInterface(strip()->findChild<QToolButton*>(QLatin1String(name)));
    }
    // A tab interface is made once per index and reused on later asks; it keeps the index it was
    // made with.
    const auto found = tabs_.find(index);
    if (found != tabs_.end())
        return QAccessible::accessibleInterface(found->second);
    auto* tab = new PageTabAccessible(strip(), index);
    // Registering gives QAccessible the interface and returns the id kept here, which the
    // destructor uses to delete it.
    tabs_.emplace(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

int PageStripAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // A tab interface reports its stored index, but only when its parent is this list.
    if (const auto* tab = dynamic_cast<const PageTabAccessible*>(child))
        return tab->parent() == this ? tab->index() : -1;
    const int n = strip()->count();
    if (child->object() == strip()->findChild<QToolButton*>(QStringLiteral("scrollLeft")))
        return n;
    if (child->object() == strip()->findChild<QToolButton*>(QStringLiteral("scrollRight")))
        return n + 1;
    return -1;
}

QAccessibleInterface* PageStripAccessible::childAt(int x, int y) const
{
    // Qt passes screen coordinates. Visible buttons are tested first in strip coordinates; under
    // them tabAt would give -1 anyway.
    const QPoint at = strip()->mapFromGlobal(QPoint(x, y));
    for (QToolButton* b : strip()->findChildren<QToolButton*>())
        if (b->isVisible() && b->geometry().contains(at))
            return QAccessible::queryAccessibleInterface(b);
    const int index = strip()->tabAt(at);
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface* PageStripAccessible::focusChild() const
{
    // While the strip has focus, the focused child is the current tab; with no tabs currentIndex
    // is -1 and child() returns null.
    return strip()->hasFocus() ? child(strip()->currentIndex()) : nullptr;
}

QString PageStripAccessible::text(QAccessible::Text t) const
{
    // The list is known by its current tab when nothing else names it.
    const QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && own.isEmpty())
        return strip()->tabText(strip()->currentIndex());
    return own;
}

}  // namespace spoolmar
