#pragma once
#include <string>

#include <QWidget>

#include "ship_editor/views/PendingForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace spoolmar::hullform {

class ShipDocument;

// The Rules page: at most one diameter rule per reel, one of the outer diameters of the
// reel's allowed types with the warning the shipment editor shows for it.
class RulesPage : public QWidget, public PendingForm {
    Q_OBJECT
public:
    explicit RulesPage(ShipDocument& doc, QWidget* parent = nullptr);

    void retranslate();
    // Lists the reels again (the page came to the front, or the ship changed).
    void rulesShow();
    void resetPage();

    void selectReel(const QString& name);
    void selectDiameter(const QString& caption);
    void setRule();
    void removeRule();

    // A diameter chosen with a warning typed, or a rule's diameter or text changed, and
    // not yet set.
    bool hasPendingChanges() const override;
    QString pendingSubject() const override { return QString::fromStdString(reel_); }
    bool applyPending() override;
    void discardPending() override { showReel(); }

    QListWidget* lstContainers2 = nullptr;
    QListWidget* lstDiameters = nullptr;
    QLabel* lbl_diameter = nullptr;
    QLabel* lbl_warningMsg = nullptr;
    QLineEdit* edt_warningMsg = nullptr;
    QLabel* lbl_info = nullptr;
    QPushButton* btn_set = nullptr;
    QPushButton* btn_remove = nullptr;

private:
    void rulesShowAnew();
    void showReel();
    // The list's choice of another reel: the form's edits are settled first.
    void reelChosen(QListWidgetItem* item);
    void diameterChosen();
    void updateEnabled();

    ShipDocument& doc_;
    std::string reel_;
    bool loading_ = false;
    bool edited_ = false;  // the user chose a diameter or typed a warning since the reel was shown
    QLabel* lblContainer_ = nullptr;
};

}  // namespace spoolmar::hullform
