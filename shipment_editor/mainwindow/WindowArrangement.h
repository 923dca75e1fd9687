#pragma once
#include <Qt>

class QMdiArea;
class QMdiSubWindow;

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

}  // namespace spoolmar::windows
