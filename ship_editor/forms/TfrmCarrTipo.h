#pragma once
#include <QDialog>
#include <QStringList>

#include "core/containers/CarretelTipo.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace spoolmar::hullform {

// Edits the name and dimensions of one reel type. Value in, value out: the caller
// hands a copy and applies what comes back.
class TfrmCarrTipo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCarrTipo(QWidget* parent = nullptr);

    // Shows the type modally; true when confirmed with Ok, and then t holds the
    // dialog's values. t is untouched otherwise.
    bool EditReelType(CarretelTipo& t);
    void retranslate();

    // Fills the fields without showing the dialog (EditReelType does it first).
    void load(const CarretelTipo& t);
    // The checks of Ok; true when the values may be taken.
    bool check();
    // The fields' values over t (after a successful check).
    void store(CarretelTipo& t) const;

    // Names of the ship's other reel types: the reels tell their types by name, so
    // two types of one name would be mixed up.
    QStringList takenNames;

    QLineEdit* txtCarrName = nullptr;
    QLineEdit* txtCarrLargura = nullptr;
    QLineEdit* txtCarrDiamInt = nullptr;
    QLineEdit* txtCarrDiamExt = nullptr;
    QLineEdit* txtCarrPeso = nullptr;
    QLineEdit* txtCarrCapacidade = nullptr;
    QPushButton* btSalvar = nullptr;
    QPushButton* btCancelar = nullptr;

private:
    void btSalvarClick();

    QLabel* lblName_ = nullptr;
    QLabel* lblLargura_ = nullptr;
    QLabel* lblDiamInt_ = nullptr;
    QLabel* lblDiamExt_ = nullptr;
    QLabel* lblPeso_ = nullptr;
    QLabel* lblCapacidade_ = nullptr;
};

}  // namespace spoolmar::hullform
