#pragma once
#include <QTabWidget>

// The pages of a shipment's containers, one tab each, on a tab bar that stays
// quick with thousands of tabs.
class ContainerPages : public QTabWidget {
    Q_OBJECT
public:
    explicit ContainerPages(QWidget* parent = nullptr);

    // While the window adds its pages: a tab bar that takes part in the layout
    // lays every tab out again, and is asked for its whole size, for each tab
    // added, which makes adding n tabs cost n * n. Out of the layout it only
    // notes that its layout is due, and does it once when adding ends.
    void beginAdding();
    void endAdding();

private:
    bool barWasHidden_ = false;
};
