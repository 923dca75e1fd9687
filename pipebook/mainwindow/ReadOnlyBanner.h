#pragma once
#include <QFrame>

class QLabel;
class QPushButton;

namespace spoolmar::pipebook {

class StructureDocument;

// The strip above the table that says why the database cannot be changed and offers
// what can be done about it: try again once the other editor is gone, or take over a
// lock left on another machine.
class ReadOnlyBanner : public QFrame {
    Q_OBJECT
public:
    explicit ReadOnlyBanner(StructureDocument& doc, QWidget* parent = nullptr);
    // Shows or hides itself after the document's state.
    void refresh();

    QLabel* lblMotivo = nullptr;
    QPushButton* btnTentar = nullptr;
    QPushButton* btnAssumir = nullptr;

signals:
    void retryRequested();
    void takeOverRequested();

private:
    StructureDocument& doc_;
};

// "Ada Admin (admin) on the computer ws-12" as far as the lock tells.
QString holderText(const StructureDocument& doc);

}  // namespace spoolmar::pipebook
