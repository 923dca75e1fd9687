#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDialog>
#include <QString>

#include "core/shipment/CoverPage.h"

class Carregamento;
class ConfigPaths;
class Container;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTabWidget;
class QListWidget;
class QPushButton;
class QSpinBox;
class TfrmPreview;
namespace spoolmar {
struct ShipmentFigures;
class ShipmentDocument;
}

// The print dialog: which containers go into each part of the report, how many
// copies, and the customer's image in the page header. On Ok it hands the choice
// to the preview.
class TfrmImprimir : public QDialog {
    Q_OBJECT
public:
    TfrmImprimir(TfrmPreview& preview, QWidget* parent = nullptr);

    // Takes the number of copies chosen in the printer's setup dialog into the
    // copies field (the printer itself then prints each page once).
    void takePrinterCopies();
    void retranslate();

    // Shows the dialog for the shipment; imagePath is the stored image (or its
    // folder). True when a report was shown.
    // figures: the shipment's figures as its window keeps them (printed as shown).
    // document: where an edited cover page goes, as one undoable step; without one the
    // cover is shown but not kept.
    bool Execute(Carregamento& shipment, const std::string& imagePath, ConfigPaths& settings,
                 const spoolmar::ShipmentFigures* figures = nullptr, spoolmar::ShipmentDocument* document = nullptr);
    // The cover page as the Cover page tab holds it (rows left empty are dropped).
    spoolmar::CoverPage coverPage() const;
    void showCoverPage(const spoolmar::CoverPage& cover);
    // Checks the image at the current image path and shows its thumbnail; false when it is not usable.
    bool CheckImage();
    // The same for a picture's bytes with the extension of its name; refuses it (message,
    // previous image path kept) when it cannot be decoded or is out of proportion.
    bool CheckImage(const QByteArray& bytes, const QString& ext);

    // The containers chosen on Ok, in ship order.
    std::vector<Container*> tableList, sideViewList;
    QString imagePath() const { return imagePath_; }

    // Picks a picture file, empty on Cancel; tests replace it.
    std::function<QString()> choosePicture;
    // The printer setup; tests replace it.
    std::function<void()> printerSetup;
    // Runs the dialog's modal loop; tests replace it to drive the dialog.
    std::function<int()> runModal;

    QGroupBox* GroupBox1 = nullptr;
    QListWidget* clbTabular = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* clbCorte = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLabel* txtCopias = nullptr;  // the label of the copies field
    QSpinBox* udCopias = nullptr;
    QGroupBox* gboxLogo = nullptr;
    QCheckBox* chkActive = nullptr;
    QLabel* imgLogo = nullptr;
    QPushButton* btSelecionar = nullptr;
    QCheckBox* chkSummary = nullptr;  // the summary of the whole shipment first
    QCheckBox* chkCover = nullptr;    // the cover page first of all
    QTabWidget* tabs = nullptr;       // the report's choices; the cover page
    // The Cover page tab.
    QLineEdit* edCustomer = nullptr;
    QLineEdit* edVessel = nullptr;
    QLineEdit* edProject = nullptr;
    QLineEdit* edDocument = nullptr;
    QLineEdit* edRevision = nullptr;
    QLineEdit* edIssueDate = nullptr;
    QLineEdit* edPreparedBy = nullptr;
    QLineEdit* edPreparedOn = nullptr;
    QLineEdit* edCheckedBy = nullptr;
    QLineEdit* edCheckedOn = nullptr;
    QLineEdit* edApprovedBy = nullptr;
    QLineEdit* edApprovedOn = nullptr;
    QTableWidget* tbRevisions = nullptr;
    QPushButton* btAddRevision = nullptr;
    QPushButton* btRemoveRevision = nullptr;
    QGroupBox* gboxRevisions = nullptr;
    QPushButton* btConfig = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;

    void btSelecionarClick();
    void btOkClick();
    void FormShow();

private:
    bool anythingChosen() const;
    // Writes the folder settings back; a failure is told, the choice stands.
    void storeSettings();
    void buildCoverTab(QWidget* page);
    // Says what breaks a rule of the cover and shows it; false then.
    bool checkCover();
    void refuseImage(const char* msgid, const QString& detail = QString());
    void dropPending();
    std::vector<std::pair<QLabel*, const char*>> coverCaptions_;
    TfrmPreview& preview_;
    ConfigPaths* settings_ = nullptr;
    QString imagePath_;
    QString previousPath_;
    // A picture chosen in this run of the dialog, written into the image folder on Ok.
    QString pendingSource_;
    QByteArray pendingBytes_;
    QString pendingExt_;
    // The stored image was refused on opening: Ok forgets it in the settings.
    bool forgetStored_ = false;
};
