#include "shipment_editor/views/PageTabBar.h"

#include <QEvent>

PageTabBar::PageTabBar(QWidget* parent) : QTabBar(parent) {}

const PageTabBar::Measure& PageTabBar::measure(int index) const
{
    const auto i = static_cast<size_t>(index);
    // Qt lays the tabs out while it inserts one, before tabInserted: the entry
    // of the new tab is added at the end here and put in its place there.
    if (measures_.size() != static_cast<size_t>(count()))
        measures_.resize(static_cast<size_t>(count()));
    Measure& m = measures_[i];
    const QString text = tabText(index);
    if (!m.size.isValid() || m.text != text) {
        m.text = text;
        m.size = QTabBar::tabSizeHint(index);
        m.minimum = QTabBar::minimumTabSizeHint(index);
    }
    return m;
}

QSize PageTabBar::tabSizeHint(int index) const
{
    if (index < 0 || index >= count())
        return QTabBar::tabSizeHint(index);
    return measure(index).size;
}

QSize PageTabBar::minimumTabSizeHint(int index) const
{
    if (index < 0 || index >= count())
        return QTabBar::minimumTabSizeHint(index);
    return measure(index).minimum;
}

void PageTabBar::tabInserted(int index)
{
    const auto n = static_cast<size_t>(count());
    const bool valid = index >= 0 && static_cast<size_t>(index) < n;
    if (valid && measures_.size() + 1 == n) {
        measures_.insert(measures_.begin() + index, Measure{});
    } else if (valid && measures_.size() == n) {
        // Measured during the insert, with an entry added at the end: entries
        // from the new tab on move one along, the new tab is measured when next asked.
        measures_.pop_back();
        measures_.insert(measures_.begin() + index, Measure{});
    } else {
        measures_.clear();
    }
    QTabBar::tabInserted(index);
    if (batching_ && index >= batchFrom_)
        setTabVisible(index, false);
}

void PageTabBar::beginBatch()
{
    if (batching_)
        return;
    batching_ = true;
    batchFrom_ = count();
}

void PageTabBar::endBatch()
{
    if (!batching_)
        return;
    batching_ = false;
    // Showing a tab only marks the layout out of date: one layout follows.
    for (int i = batchFrom_; i < count(); ++i)
        setTabVisible(i, true);
}

void PageTabBar::tabRemoved(int index)
{
    if (measures_.size() == static_cast<size_t>(count()) + 1 && index >= 0
        && static_cast<size_t>(index) < measures_.size())
        measures_.erase(measures_.begin() + index);
    else
        measures_.clear();
    QTabBar::tabRemoved(index);
}

void PageTabBar::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        measures_.clear();
    QTabBar::changeEvent(e);
}
