#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <QColor>
#include <QWidget>

#include "ship_editor/views/PendingForm.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace spoolmar::hullform {

class ShipDocument;

// The Groups page: the ship's named, coloured groups of containers and which
// containers each one holds (a container belongs to one group at most).
class GroupsPage : public QWidget, public PendingForm {
    Q_OBJECT
public:
    explicit GroupsPage(ShipDocument& doc, QWidget* parent = nullptr);

    void retranslate();
    void refresh();
    void resetPage();
    // The page is in front or not: its commands in the Edit menu act only while it is.
    void setInFront(bool inFront);

    void selectGroup(const QString& name);
    // Checks or unchecks the container's item as the user would.
    void setMember(const QString& container, bool checked);
    QString selectedGroup() const { return QString::fromStdString(selected_); }

    bool hasPendingChanges() const override;
    QString pendingSubject() const override { return selectedGroup(); }
    bool applyPending() override;
    void discardPending() override { cancel(); }

    void addGroup();
    void removeGroup();
    void confirm();
    void cancel();

    QListWidget* lstGroups = nullptr;
    QLineEdit* txtGroupNome = nullptr;
    QComboBox* colorBox = nullptr;
    QLabel* colorLabel = nullptr;
    QListWidget* lstGroupsCont = nullptr;
    QPushButton* btGroupOk = nullptr;
    QPushButton* btGroupCancel = nullptr;
    QAction* ActGrupoAdd = nullptr;
    QAction* ActGrupoRemove = nullptr;
    QAction* ActGrupoOk = nullptr;
    QAction* ActGrupoCancel = nullptr;
    // The colour dialog behind the box's "Custom..." entry: the colour chosen, or an
    // invalid one for Cancel. Replaceable so that tests answer without showing it.
    std::function<QColor(const QColor& start)> pickColor;

private:
    void fillLists();
    // The list's choice of another group: the form's edits are settled first.
    void groupChosen(QListWidgetItem* item);
    void fillColors();
    void showGroup();
    void edited();
    // The box's choice: "Custom..." asks the colour dialog, the rest is an edit.
    void colorChosen(int index);
    // Shows a colour of none of the twelve as the custom entry, selected.
    void showCustom(uint32_t color);
    void updateEnabled();

    ShipDocument& doc_;
    std::string selected_;
    bool dirty_ = false;
    bool loading_ = false;
    bool inFront_ = true;
    int lastColor_ = -1;  // the box's choice before "Custom..."
    QLabel* lblGroups_ = nullptr;
    QLabel* lblName_ = nullptr;
    QGroupBox* grpData_ = nullptr;
    QGroupBox* grpContainers_ = nullptr;
};

}  // namespace spoolmar::hullform
