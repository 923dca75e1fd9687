#pragma once
#include <functional>

#include <QList>
#include <QString>
#include <Qt>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The Window menu's arrangements of the shipment windows inside the main window's area.
namespace spoolmar::windows {

// Windows not minimized share the area in equal slices: Qt::Vertical one above the
// other at full width, Qt::Horizontal side by side at full height.
void tile(QMdiArea* area, Qt::Orientation direction);
// Windows not minimized, one title bar apart, all of one size, the active one in front.
void cascade(QMdiArea* area);
// Minimized windows in rows along the bottom edge.
void arrangeMinimized(QMdiArea* area);
// Puts a new window at the next place of a cascade of the windows not minimized.
void placeAtCascadeEnd(QMdiArea* area, QMdiSubWindow* sub);
// Fills the Window menu as it opens: the arrangement commands, then one checkable entry
// per window (the active one checked, the first nine numbered as accelerators) that
// brings its window to the front; tipOf gives an entry's tip.
void fillWindowMenu(QMenu* menu, QMdiArea* area, const QList<QAction*>& arrangements,
                    const std::function<QString(QMdiSubWindow*)>& tipOf);

}  // namespace spoolmar::windows
