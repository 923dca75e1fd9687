#pragma once
#include <span>

#include <QDialog>

#include "core/records/Estrutura.h"
#include "core/validity/EstruturaCheck.h"

class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace spoolmar::pipebook {

// The form of one structure: every field of the record, checked on OK. A value that is
// refused is named in a message, its field gets the focus and everything typed stays.
class TfrmEstrutura : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Duplicate, Edit, View };

    explicit TfrmEstrutura(QWidget* parent = nullptr);

    // Shows e. list and self: the database and e's place in it (-1 for a new structure),
    // against which the code is checked. View shows the values without changing them.
    void setEstrutura(const Estrutura& e, Mode mode, std::span<const Estrutura> list, int self);
    // The values accepted by OK.
    const Estrutura& estrutura() const { return result_; }
    void retranslate();

    QLineEdit* txtCod = nullptr;
    QLineEdit* txtFab = nullptr;
    QLineEdit* txtDescr = nullptr;
    QLineEdit* txtTipo = nullptr;
    QLineEdit* txtDiamExt = nullptr;
    QLineEdit* txtDiamInt = nullptr;
    QLineEdit* txtMbr = nullptr;
    QLineEdit* txtPCheia = nullptr;
    QLineEdit* txtPVazia = nullptr;
    QLineEdit* txtPCheiaAg = nullptr;
    QLineEdit* txtPVaziaAg = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

    // The name of a field as messages and labels show it.
    static QString fieldName(EstruturaField f);

public slots:
    void accept() override;

private:
    struct Figure {
        EstruturaField field;
        QLineEdit* edit;
        double Estrutura::*member;
        QLabel* label;
        QLabel* unit;
    };

    QLineEdit* editOf(EstruturaField f) const;
    // Reads the fields into e; false (the user told) when a number does not read.
    bool readFields(Estrutura& e);
    void refuse(EstruturaField f, const QString& text);
    QString textOf(EstruturaField f) const;

    Mode mode_ = Mode::Add;
    Estrutura original_;
    Estrutura result_;
    std::span<const Estrutura> list_;
    int self_ = -1;
    // The texts as shown: an untouched field keeps its value exactly.
    QStringList shown_;

    std::vector<Figure> figures_;
    QGroupBox* grpIdent_ = nullptr;
    QGroupBox* grpDims_ = nullptr;
    QGroupBox* grpWeights_ = nullptr;
    QGroupBox* grpObs_ = nullptr;
    QLabel* lblCod_ = nullptr;
    QLabel* lblFab_ = nullptr;
    QLabel* lblDescr_ = nullptr;
    QLabel* lblTipo_ = nullptr;
    QLabel* lblHint_ = nullptr;
};

}  // namespace spoolmar::pipebook
