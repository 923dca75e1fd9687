#pragma once
#include <QTabWidget>

// The pages of a shipment's containers, one tab each, on a tab bar that stays
// quick with thousands of tabs.
class ContainerPages : public QTabWidget {
    Q_OBJECT
public:
    explicit ContainerPages(QWidget* parent = nullptr);

    // Pages added between these calls have their tabs laid out once, at the end.
    void beginBatch();
    void endBatch();
};
