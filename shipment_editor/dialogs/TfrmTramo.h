#pragma once
#include <memory>
#include <optional>

#include <QDialog>

#include "core/calc/SectionFit.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

class BDEstruturas;
class Carregamento;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TramoView;

namespace spoolmar::dialogs {

class RadioGroup;

// The section dialog: a new section or the values of an edited one, with a live
// preview and, for the container the section goes to, how much of the chosen
// structure still fits there.
//
// Value in, value out: the dialog never changes the shipment. The returned section's
// est points at the chosen structure (an entry of the database, or of the shipment's
// own structures for a code the database lacks), poco and tipo at entries of the
// shipment's tables; cont is the target container. The caller applies it:
// Carregamento::addTramo for a new one (it takes the shipment's own copy of the
// structure), or for an edit copies the fields into the section with
// est = Carregamento::addEstrutura(*result.est).
class TfrmTramo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTramo(QWidget* parent = nullptr);
    ~TfrmTramo() override;

    // A new section for container `cont` of the shipment; nothing when cancelled.
    std::optional<Tramo> novoTramo(const Carregamento& shipment, const BDEstruturas& db, int cont);
    // The edited values of `section`, a section of the shipment (its cont names its
    // container); nothing when cancelled. The section itself is not touched.
    std::optional<Tramo> editaTramo(const Tramo& section, const Carregamento& shipment, const BDEstruturas& db);

    // The two steps of the above without the modal loop, for tests: fill, then read
    // section() once the dialog was accepted.
    void prepareNew(const Carregamento& shipment, const BDEstruturas& db, int cont);
    void prepareEdit(const Tramo& section, const Carregamento& shipment, const BDEstruturas& db);
    // The confirmed section (valid after accept()).
    const Tramo& section() const { return work_; }

    void retranslate();

    // What the fit line shows now (for the owner and tests).
    const spoolmar::FitResult& fit() const { return fit_; }

    // Controls, by their form names.
    QComboBox* cmbEstrutura = nullptr;
    QLabel* lblDescr = nullptr;
    QLabel* lblDiamInt = nullptr;
    QLabel* lblDiamExt = nullptr;
    QLabel* lblPesoVazia = nullptr;
    QLabel* lblPesoCheia = nullptr;
    QLabel* lblPesoAgVazia = nullptr;
    QLabel* lblPesoAgCheia = nullptr;
    QLabel* lblMbr = nullptr;
    QLabel* lblFabricante = nullptr;
    QLineEdit* txtComp = nullptr;
    QLineEdit* txtNumTramo = nullptr;
    QLineEdit* txtObs = nullptr;
    QComboBox* cmbPoco = nullptr;
    QComboBox* cmbTipo = nullptr;
    RadioGroup* rdgCheia = nullptr;
    QLineEdit* txtPesoAc = nullptr;
    QLineEdit* txtSequence = nullptr;
    RadioGroup* rdgFundoTer = nullptr;
    RadioGroup* rdgTopoTer = nullptr;
    RadioGroup* rdgFundoFlange = nullptr;
    RadioGroup* rdgTopoFlange = nullptr;
    RadioGroup* rdgFundoEnrij = nullptr;
    RadioGroup* rdgTopoEnrij = nullptr;
    QLineEdit* txtFundoVoltas = nullptr;
    QLineEdit* txtTopoVoltas = nullptr;
    QLabel* lblFit = nullptr;         // "R1: fits up to 812.3 m (limit: weight)"
    QLabel* lblStale = nullptr;  // the shipment's copy of the structure differs from the database
    QLabel* lblFitWarning = nullptr;  // longer than what fits, or bent too tight
    TramoView* preview = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;

private:
    struct Labels;
    void buildForm();
    void prepare(const Carregamento& shipment, const BDEstruturas& db, int cont, const Tramo* edited);
    void reset();
    // The structure of a code: database first, then the shipment's own; null when none.
    const Estrutura* lookUp(const QString& code) const;
    void showStructure(const Estrutura* e);
    void cmbEstruturaSelect();
    void PreviewUpdate();
    bool readNumbers(Tramo& into) const;
    void copyChoices(Tramo& into) const;
    void btOkClick();
    // False, after telling the user which field breaks which rule, when the section
    // or its structure breaks one.
    bool refuseBreach(const Tramo& section);
    // The fit line: longest() when what it depends on changed, the warnings for the length.
    void updateFit();

    std::unique_ptr<Labels> labels_;
    const Carregamento* shipment_ = nullptr;
    const BDEstruturas* db_ = nullptr;
    Tramo work_;
    bool previewEnabled_ = false;
    const char* captionId_ = nullptr;  // "New Section" or "Edit Section"
    QString containerName_;
    std::unique_ptr<spoolmar::SectionFit> sectionFit_;
    spoolmar::FitResult fit_;
    std::optional<spoolmar::FitSection> fitAsked_;  // what fit_ answers
    Estrutura fitEst_;                               // the structure fit_ was asked for
};

}  // namespace spoolmar::dialogs
