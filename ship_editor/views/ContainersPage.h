#pragma once
#include <string>

#include <QWidget>

#include "ship_editor/views/PendingForm.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QFormLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class QToolBar;

namespace spoolmar::hullform {

class ShipDocument;
class TfrmCarrTipo;

// The Containers page: the ship's containers, the form of the selected one (confirmed
// with Ok, thrown away with Cancel) and, for reels, the ship's reel types with those
// allowed on the reel.
class ContainersPage : public QWidget, public PendingForm {
    Q_OBJECT
public:
    ContainersPage(ShipDocument& doc, TfrmCarrTipo& reelTypeDialog, QWidget* parent = nullptr);

    void retranslate();
    // The ship changed or another file came: lists again, the selection kept by name.
    void refresh();
    // The page came to the front: the selected container is shown again.
    void pageShown();
    // Nothing selected, fields empty (New, Open).
    void resetPage();
    // The page is in front or not: its commands in the Edit menu act only while it is.
    void setInFront(bool inFront);

    // Selects the container of that name (as a click in the list).
    void selectContainer(const QString& name);
    void selectReelType(const QString& name);
    QString selectedContainer() const { return QString::fromStdString(selected_); }
    bool isDirty() const { return dirty_; }

    bool hasPendingChanges() const override;
    QString pendingSubject() const override { return selectedContainer(); }
    bool applyPending() override;
    void discardPending() override { cancel(); }

    // The commands.
    void addContainer(int tipo);
    void removeContainer();
    void confirm();
    void cancel();
    void addReelType();
    void removeReelType();
    void editReelType();

signals:
    // The form's edits were made, confirmed or thrown away.
    void formChanged();
    // The form shows the fields of another kind of container.
    void fieldsShownChanged();

public:

    QListWidget* lstContainers = nullptr;
    QLineEdit* txtContName = nullptr;
    QLineEdit* txtContX = nullptr;
    QLineEdit* txtContY = nullptr;
    QLineEdit* txtContFatPeso = nullptr;
    QLineEdit* txtContFatVol = nullptr;
    QLineEdit* txtContRedDiamInt = nullptr;
    QLineEdit* txtContRedDiamExt = nullptr;
    QLineEdit* txtContRedLeft = nullptr;
    QLineEdit* txtContRedRight = nullptr;
    QLineEdit* txtContAlturaSup = nullptr;
    QListWidget* lstCarreteis = nullptr;
    QLineEdit* txtContDesc = nullptr;
    QLineEdit* txtContAltura = nullptr;
    QLineEdit* txtContDiamInt = nullptr;
    QLineEdit* txtContDiamExt = nullptr;
    QLineEdit* txtContPeso = nullptr;
    QLineEdit* txtContCapacidade = nullptr;
    QGroupBox* grpData = nullptr;
    QPushButton* btSalvar = nullptr;
    QPushButton* btCancelar = nullptr;

    QAction* ActContAddCarr = nullptr;
    QAction* ActContAddCesto = nullptr;
    QAction* ActContAddCarrossel = nullptr;
    QAction* ActContRemove = nullptr;
    QAction* ActContOk = nullptr;
    QAction* ActContCancelar = nullptr;
    QAction* ActCarrAdd = nullptr;
    QAction* ActCarrRemove = nullptr;
    QAction* ActCarrEditar = nullptr;

private:
    // The caption under which the form shows a field.
    QString captionOf(const QLineEdit* e) const;
    // Refuses the field's value: the message names the field, the field gets the focus.
    void refuseField(const char* msgid, QLineEdit* e);
    void build();
    void fillLists();
    void showContainer();
    void clearFields();
    // The reel's left and right reductions, shown for reels only.
    void setReelReductionsShown(bool shown);
    void updateEnabled();
    void fieldEdited();
    // The list's choice of another container: the form's edits are settled first.
    void containerChosen(QListWidgetItem* item);
    QLineEdit* edit(const char* name);

    ShipDocument& doc_;
    TfrmCarrTipo& reelTypeDialog_;
    std::string selected_;
    int selectedType_ = -1;  // reel type id
    bool dirty_ = false;
    bool loading_ = false;
    bool inFront_ = true;
    int reelShown_ = -1;  // the fields last shown were a reel's (1) or another kind's (0)

    QLabel* lblContainers_ = nullptr;
    QLabel* lblName_ = nullptr;
    QGroupBox* grpPosition_ = nullptr;
    QGroupBox* grpSafety_ = nullptr;
    QGroupBox* grpAllowed_ = nullptr;
    QStackedWidget* dataStack_ = nullptr;
    QWidget* reelData_ = nullptr;
    QWidget* basketData_ = nullptr;
    QFormLayout* safetyForm_ = nullptr;
    QLabel* labels_[16] = {};
};

}  // namespace spoolmar::hullform
