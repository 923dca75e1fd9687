#pragma once
#include <QTabWidget>

// The pages of a shipment's containers, one tab each (see PageTabBar for what
// thousands of tabs cost).
class ContainerPages : public QTabWidget {
    Q_OBJECT
public:
    explicit ContainerPages(QWidget* parent = nullptr);

    // Pages added between these calls have their tabs shown at the end.
    void beginBatch();
    void endBatch();
};
