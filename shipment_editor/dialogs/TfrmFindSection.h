#pragma once
#include <functional>
#include <vector>

#include <QDialog>

#include "shipment_editor/shipment/SectionSearch.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace spoolmar {
class ShipmentDocument;
}

namespace spoolmar::dialogs {

// Edit › Find Section...: the sections of the shipment in front whose texts hold what
// is typed, across every container and the sections not yet stowed, found as the
// user types. Go To (Enter, a double click) shows the one chosen and leaves the
// dialog open for the next; Escape closes it.
class TfrmFindSection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFindSection(QWidget* parent = nullptr);

    // The shipment searched: the one in front when the dialog looks (none: nothing found).
    std::function<ShipmentDocument*()> document;

    // Shows the dialog with the text chosen, the matches listed again.
    void showFind();
    // Lists the matches of the text in the field again (the shipment may have changed).
    void search();
    QString text() const;
    const std::vector<SectionMatch>& matches() const { return matches_; }
    // Makes the match at row the current one and asks to be taken there.
    void goToRow(int row);
    void retranslate();

    QLabel* lblFind = nullptr;
    QLineEdit* txtFind = nullptr;
    QTreeWidget* lstFound = nullptr;
    QLabel* lblCount = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* btGoTo = nullptr;

signals:
    // The user chose this match.
    void goTo(const spoolmar::SectionMatch& match);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showCount();
    std::vector<SectionMatch> matches_;
};

}  // namespace spoolmar::dialogs
