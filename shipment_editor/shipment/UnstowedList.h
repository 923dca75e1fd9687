#pragma once
#include <QWidget>

class QLabel;
class QTreeWidget;

namespace spoolmar {

class SectionEditing;
class ShipmentDocument;

// The shipment's sections on no container yet, beside the pages: dragged from
// here onto a container card or page, and a stowed section dropped here goes
// back. Hidden while the list is empty.
class UnstowedList : public QWidget {
    Q_OBJECT
public:
    UnstowedList(ShipmentDocument& doc, SectionEditing& editing, QWidget* parent = nullptr);

    // Set (true) on column 0 of a row whose section breaks a rule: shown in red
    // with a warning icon and the rules in its tip, and never stowed.
    static constexpr int kInvalidRole = Qt::UserRole + 1;

    QTreeWidget* list() const { return list_; }
    // Fills the list again from the document.
    void refresh();
    void retranslate();

private:
    ShipmentDocument& doc_;
    QLabel* title_;
    QTreeWidget* list_;
};

} // namespace spoolmar
