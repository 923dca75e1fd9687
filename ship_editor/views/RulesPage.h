#pragma once
#include <string>

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace spoolmar::hullform {

class ShipDocument;

// The Rules page: at most one diameter rule per reel, one of the outer diameters of the
// reel's allowed types with the warning the shipment editor shows for it.
class RulesPage : public QWidget {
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

    QListWidget* lstContainers2 = nullptr;
    QListWidget* lstDiameters = nullptr;
    QLabel* lbl_diameter = nullptr;
    QLabel* lbl_warningMsg = nullptr;
    QLineEdit* edt_warningMsg = nullptr;
    QLabel* lbl_info = nullptr;
    QPushButton* btn_set = nullptr;
    QPushButton* btn_remove = nullptr;

private:
    void showReel();
    void diameterChosen();
    void updateEnabled();

    ShipDocument& doc_;
    std::string reel_;
    bool loading_ = false;
    QLabel* lblContainer_ = nullptr;
};

}  // namespace spoolmar::hullform
