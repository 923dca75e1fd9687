#pragma once
#include <optional>

#include <QDialog>

#include "core/containers/ContainerSettings.h"

class Container;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;

namespace spoolmar::dialogs {

// The container settings dialog: reductions, safety factors and, for a reel, the
// mounted reel type, with the warning of a diameter rule set for the container.
// Value in, value out: the result is the container's whole settings with the
// user's changes (a chosen reel type mounted); the caller applies it
// (applySettings) and keeps settingsOf() of the container from before for an undo.
class TfrmContainer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContainer(QWidget* parent = nullptr);

    // The settings the user confirmed for c, or nothing when cancelled. When the chosen
    // reel type falls under the container's rule and the user does not go on, the
    // result mounts the reel's first allowed type.
    std::optional<ContainerSettings> configura(const Container& c);

    // configura() without the modal loop, for tests: fill, then read settings() once accepted.
    void prepare(const Container& c);
    const ContainerSettings& settings() const { return result_; }

    void retranslate();

    QLineEdit* intdiamred = nullptr;
    QLineEdit* extdiamred = nullptr;
    QLineEdit* leftwred = nullptr;
    QLineEdit* rightwred = nullptr;
    QLineEdit* volsafefactot = nullptr;
    QLineEdit* weisafefactot = nullptr;
    QComboBox* carretel = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button2 = nullptr;  // Ok
    QPushButton* Button1 = nullptr;  // Cancel

private:
    void Button2Click();
    // Leaving a safety factor: its first comma becomes a point.
    void setShown(QLineEdit* edit, bool shown);
    // "Setup Container " and the container's name as the caption, the dialog wide
    // enough for the window manager to show it whole (the Portuguese one is long).
    void setCaption();

    QLabel* lblIntDiamRed_ = nullptr;
    QLabel* lblExtDiamRed_ = nullptr;
    QLabel* lblLeftRed_ = nullptr;
    QLabel* lblRightRed_ = nullptr;
    QLabel* lblVolSafe_ = nullptr;
    QLabel* lblWeiSafe_ = nullptr;
    // False, after naming the field, when the settings would break a validity rule.
    bool refuseBreach(const ContainerSettings& s);
    const Container* container_ = nullptr;
    ContainerSettings result_;
    QSpacerItem* captionRoom_ = nullptr;
};

}  // namespace spoolmar::dialogs
