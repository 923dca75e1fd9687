#pragma once
#include <optional>

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace spoolmar::dialogs {

// What a plan is asked to keep.
struct PlanChoice {
    std::optional<double> maxListMoment;  // t·m; none: no bound
    bool replan = false;
};

// What a plan is asked to keep before it is made: a bound on the load's list
// moment, and whether the shipment's stowed sections are planned again.
class TfrmPlanOptions : public QDialog {
    Q_OBJECT
public:
    using Choice = PlanChoice;
    // offerReplan: the shipment has stowed sections to plan again.
    TfrmPlanOptions(QWidget* parent, bool offerReplan, const Choice& start = {});

    // The choice, once accepted.
    Choice choice() const { return choice_; }

    void accept() override;

    QLabel* lblBound = nullptr;
    QLineEdit* txtBound = nullptr;
    QCheckBox* chkReplan = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    Choice choice_;
};

}  // namespace spoolmar::dialogs
