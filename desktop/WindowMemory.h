#pragma once
#include <QString>

class QHeaderView;
class QMainWindow;

namespace spoolmar {

// What a program remembers of its window between runs, in the user's own settings
// (not the folder settings the programs share): the main window's size, place and
// state, and the columns of its tables. Each program keeps its own.
class WindowMemory {
public:
    // Puts the window where it was; a first run gets its default size, never larger
    // than the screen's free area. False on a first run.
    static bool restore(QMainWindow* window);
    // Restores the window now, and remembers it when the program ends.
    static bool keep(QMainWindow* window);
    // Remembers the window as it is now (called when it closes).
    static void remember(QMainWindow* window);
    // The same for a table's columns: widths, order and sort order, under `key`.
    static void restore(QHeaderView* header, const QString& key);
    static void remember(const QHeaderView* header, const QString& key);
};

} // namespace spoolmar
