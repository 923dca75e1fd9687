/*
 * Printing options dialog: two checklists of the shipment's containers (one per report), a copy
 * count, a logo picture, summary and cover switches, and a second tab that edits the cover page
 * with its revision history. Execute refills every control from the shipment, runs the dialog
 * through runModal, and on acceptance hands the checked containers and choices to
 * preview_.ShowReport. A logo picked with btSelecionarClick is read, checked and held in memory.
 * btOkClick writes it into the image folder and saves settings only after the cover is valid and
 * something was chosen, so Cancel leaves files and settings untouched. The choosePicture,
 * printerSetup and runModal members are std::function values set in the constructor and called
 * only through those members.
 */
#include "shipment_editor/report/TfrmImprimir.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/io/RegularFile.h"
#include "core/io/SameFile.h"
#include "desktop/SaveFaultReport.h"
#include "core/io/StagedFile.h"
#include "core/settings/ConfigPaths.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "core/validity/CoverRules.h"
#include "qtadapter/ReportText.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/report/TfrmPreview.h"

using spoolmar::report::DecodedPicture;
using spoolmar::report::PictureFault;
using spoolmar::report::ReportImageHolder;

namespace {

// Upper bound of udCopias and of the copy count taken over from the printer dialog.
constexpr int kMaxCopies = 100000;
// Far beyond any logo; a larger file is not read into memory.
constexpr size_t kMaxImageSize = size_t(256) << 20;

// The image path names a file when its last component has an extension; folders
// (even ones with a dot further up, like ~/.local/share) do not.
int extensionStart(const QString& path)
{
    // A path with no slash gives -1 here, so any dot in it counts. A name beginning with a dot,
    // such as ".x", starts its extension at 0.
    const int slash = static_cast<int>(path.lastIndexOf(QLatin1Char('/')));
    const int dot = static_cast<int>(path.lastIndexOf(QLatin1Char('.')));
    // Example: "/u/.local/share" has its dot before the last slash and gives -1. "/u/logo.png"
    // gives the index of ".png".
    return dot > slash ? dot : -1;
}

bool namesFile(const QString& path) { return extensionStart(path) >= 0; }

QString extensionOf(const QString& path)
{
    const int dot = extensionStart(path);
    return dot >= 0 ? path.mid(dot) : QString();
}

// The extension under which a chosen picture is kept, one the report can print
// (".bmp", ".jpg" or ".png", whatever the case of the name); empty for any other kind.
QString printableExtension(const QString& fileName)
{
    // The extension is lowered first, so ".JPEG" becomes ".jpeg" and then ".jpg".
    QString ext = extensionOf(fileName).toLower();
    if (ext == QLatin1String(".jpeg"))
        ext = QStringLiteral(".jpg");
    return ext == QLatin1String(".bmp") || ext == QLatin1String(".jpg") || ext == QLatin1String(".png") ? ext
                                                                                                       : QString();
}

void checkAll(QListWidget* list, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

}  // namespace

// preview_ is held by reference and must outlive the dialog. Widgets are created without text;
// retranslate at the end sets every caption.
TfrmImprimir::TfrmImprimir(TfrmPreview& preview, QWidget* parent) : QDialog(parent), preview_(preview)
{
    setObjectName(QStringLiteral("frmImprimir"));
    auto named = [](QWidget* w, const char* name) { w->setObjectName(QString::fromLatin1(name)); };

    // The group, list and check box are member pointers passed by reference, so the lambda assigns
    // the members themselves.
    auto listGroup = [&](QGroupBox*& group, QListWidget*& list, QCheckBox*& all, const char* g, const char* l,
                         const char* a) {
        group = new QGroupBox(this);
        list = new QListWidget(group);
        all = new QCheckBox(group);
        named(group, g);
        named(list, l);
        named(all, a);
        auto* lay = new QVBoxLayout(group);
        lay->addWidget(list, 1);
        lay->addWidget(all);
    };
    listGroup(GroupBox1, clbTabular, CheckBox1, "GroupBox1", "clbTabular", "CheckBox1");
    listGroup(GroupBox2, clbCorte, CheckBox2, "GroupBox2", "clbCorte", "CheckBox2");
    // clicked fires only on user clicks, so resetting the box in Execute with setChecked leaves
    // the items alone.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) { checkAll(clbTabular, on); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this](bool on) { checkAll(clbCorte, on); });

    GroupBox3 = new QGroupBox(this);
    named(GroupBox3, "GroupBox3");
    txtCopias = new QLabel(GroupBox3);
    named(txtCopias, "txtCopias");
    udCopias = new QSpinBox(GroupBox3);
    named(udCopias, "udCopias");
    udCopias->setRange(1, kMaxCopies);
    udCopias->setValue(1);
    // The label's "&c" accelerator moves focus to the spin box.
    txtCopias->setBuddy(udCopias);
    auto* copies = new QHBoxLayout(GroupBox3);
    copies->addWidget(txtCopias);
    copies->addWidget(udCopias);
    copies->addStretch(1);

    gboxLogo = new QGroupBox(this);
    named(gboxLogo, "gboxLogo");
    chkActive = new QCheckBox(gboxLogo);
    named(chkActive, "chkActive");
    imgLogo = new QLabel(gboxLogo);
    named(imgLogo, "imgLogo");
    imgLogo->setScaledContents(true);
    // Starting size of the preview. CheckImage resets it to this before each check and may shrink
    // it.
    imgLogo->setFixedSize(90, 90);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    btSelecionar = new QPushButton(gboxLogo);
    named(btSelecionar, "btSelecionar");
    auto* logo = new QGridLayout(gboxLogo);
    logo->addWidget(chkActive, 0, 0);
    logo->addWidget(btSelecionar, 1, 0, Qt::AlignTop);
    logo->addWidget(imgLogo, 0, 1, 2, 1, Qt::AlignCenter);
    logo->setColumnMinimumWidth(1, 94);
    logo->setRowMinimumHeight(1, 70);

    chkSummary = new QCheckBox(this);
    named(chkSummary, "chkSummary");
    chkCover = new QCheckBox(this);
    named(chkCover, "chkCover");
    // The platform's buttons, in its order; the printer's setup beside them.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btOk = buttons->button(QDialogButtonBox::Ok);
    btCancel = buttons->button(QDialogButtonBox::Cancel);
    // ResetRole puts the button among the platform's buttons without it accepting or rejecting the
    // dialog.
    btConfig = buttons->addButton(QString(), QDialogButtonBox::ResetRole);
    named(buttons, "buttons");
    named(btConfig, "btConfig");
    named(btOk, "btOk");
    named(btCancel, "btCancel");
    btOk->setDefault(true);

    auto* lists = new QHBoxLayout;
    lists->addWidget(GroupBox1, 1);
    lists->addWidget(GroupBox2, 1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(GroupBox3, 1);
    lower->addWidget(gboxLogo);
    // The report's choices on one tab, the cover page on another.
    tabs = new QTabWidget(this);
    named(tabs, "tabs");
    auto* choices = new QWidget(tabs);
    auto* report = new QVBoxLayout(choices);
    report->addLayout(lists, 1);
    report->addLayout(lower);
    report->addWidget(chkCover);
    report->addWidget(chkSummary);
    tabs->addTab(choices, QString());
    auto* coverPage = new QWidget(tabs);
    named(coverPage, "coverPage");
    // The cover tab must be second: checkCover and retranslate address it as index 1.
    buildCoverTab(coverPage);
    tabs->addTab(coverPage, QString());
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs, 1);
    main->addWidget(buttons);
    resize(600, 520);

    connect(btSelecionar, &QPushButton::clicked, this, &TfrmImprimir::btSelecionarClick);
    connect(btOk, &QPushButton::clicked, this, &TfrmImprimir::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btConfig, &QPushButton::clicked, this, [this] {
        if (printerSetup)
            printerSetup();
    });

    choosePicture = [this] {
        // Returns an empty string when the user cancels, which btSelecionarClick treats as no
        // choice.
        return QFileDialog::getOpenFileName(this, QString(), QString(),
                                            qtr("Pictures (*.bmp *.jpg *.jpeg *.png)") + QStringLiteral(";;") +
                                                qtr("All files (*)"));
    };
    printerSetup = [this] {
        QPrintDialog dialog(&preview_.printer(), this);
        // The report has no current page, so that option is hidden.
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        // Copies are taken only when the printer dialog is accepted; Cancel leaves the spin box as
        // it was.
        if (dialog.exec() == QDialog::Accepted)
            takePrinterCopies();
    };
    runModal = [this] { return exec(); };
    // Comes last because it sets texts on the cover tab's widgets as well.
    retranslate();
}

namespace {

// The column order must match the header labels in retranslate and the values array in
// showCoverPage. kRevColumns is the column count.
enum RevisionColumn { kRevNumber, kRevDate, kRevAuthor, kRevDescription, kRevColumns };

QString cellText(const QTableWidget* t, int row, int column)
{
    const QTableWidgetItem* item = t->item(row, column);
    // A cell without an item reads as empty.
    return item ? item->text() : QString();
}

}  // namespace

void TfrmImprimir::buildCoverTab(QWidget* page)
{
    auto line = [page](QLineEdit*& edit, const char* name, bool date) {
        edit = new QLineEdit(page);
        edit->setObjectName(QString::fromLatin1(name));
        // Texts beyond the cover's limit are refused on Ok; dates take their one form.
        edit->setMaxLength(date ? 10 : static_cast<int>(spoolmar::kCoverTextLimit));
    };
    line(edCustomer, "edCustomer", false);
    line(edVessel, "edVessel", false);
    line(edProject, "edProject", false);
    line(edDocument, "edDocument", false);
    line(edRevision, "edRevision", false);
    line(edIssueDate, "edIssueDate", true);
    line(edPreparedBy, "edPreparedBy", false);
    line(edPreparedOn, "edPreparedOn", true);
    line(edCheckedBy, "edCheckedBy", false);
    line(edCheckedOn, "edCheckedOn", true);
    line(edApprovedBy, "edApprovedBy", false);
    line(edApprovedOn, "edApprovedOn", true);
    tbRevisions = new QTableWidget(0, kRevColumns, page);
    tbRevisions->setObjectName(QStringLiteral("tbRevisions"));
    tbRevisions->horizontalHeader()->setStretchLastSection(true);
    tbRevisions->verticalHeader()->setVisible(false);
    tbRevisions->setSelectionBehavior(QAbstractItemView::SelectRows);
    btAddRevision = new QPushButton(page);
    btAddRevision->setObjectName(QStringLiteral("btAddRevision"));
    btRemoveRevision = new QPushButton(page);
    btRemoveRevision->setObjectName(QStringLiteral("btRemoveRevision"));

    // Captions set by retranslate; each label names the field it stands beside.
    auto caption = [this, page](const char* msgid, QWidget* buddy) {
        auto* label = new QLabel(page);
        label->setBuddy(buddy);
        // Label and message id are stored so retranslate can set each caption again in the current
        // language.
        coverCaptions_.emplace_back(label, msgid);
        return label;
    };
    auto* form = new QFormLayout;
    form->addRow(caption(N_("C&ustomer:"), edCustomer), edCustomer);
    form->addRow(caption(N_("Vesse&l:"), edVessel), edVessel);
    form->addRow(caption(N_("Voyage / &project:"), edProject), edProject);
    form->addRow(caption(N_("&Document number:"), edDocument), edDocument);
    auto* revisionLine = new QHBoxLayout;
    revisionLine->addWidget(edRevision, 1);
    revisionLine->addWidget(caption(N_("Date of &issue:"), edIssueDate));
    revisionLine->addWidget(edIssueDate);
    form->addRow(caption(N_("&Revision:"), edRevision), revisionLine);
    auto* signatures = new QGridLayout;
    signatures->addWidget(caption(N_("Name"), nullptr), 0, 1);
    signatures->addWidget(caption(N_("Date"), nullptr), 0, 2);
    QLineEdit* const rows[3][2] = {
        {edPreparedBy, edPreparedOn}, {edCheckedBy, edCheckedOn}, {edApprovedBy, edApprovedOn}};
    const char* const roles[3] = {N_("Prepared by:"), N_("Checked by:"), N_("Approved by:")};
    for (int r = 0; r < 3; ++r) {
        signatures->addWidget(caption(roles[r], rows[r][0]), r + 1, 0);
        signatures->addWidget(rows[r][0], r + 1, 1);
        signatures->addWidget(rows[r][1], r + 1, 2);
    }
    signatures->setColumnStretch(1, 1);
    gboxRevisions = new QGroupBox(page);
    gboxRevisions->setObjectName(QStringLiteral("gboxRevisions"));
    auto* historyLayout = new QGridLayout(gboxRevisions);
    // The table spans three rows, and only the third stretches, so the two buttons stay at the
    // top.
    historyLayout->addWidget(tbRevisions, 0, 0, 3, 1);
    historyLayout->addWidget(btAddRevision, 0, 1);
    historyLayout->addWidget(btRemoveRevision, 1, 1);
    historyLayout->setRowStretch(2, 1);
    auto* lay = new QVBoxLayout(page);
    lay->addLayout(form);
    lay->addLayout(signatures);
    lay->addWidget(gboxRevisions, 1);

    // Every cell of a new row gets an item, and editing opens at the revision number.
    connect(btAddRevision, &QPushButton::clicked, this, [this] {
        const int row = tbRevisions->rowCount();
        tbRevisions->insertRow(row);
        for (int c = 0; c < kRevColumns; ++c)
            tbRevisions->setItem(row, c, new QTableWidgetItem);
        tbRevisions->setCurrentCell(row, kRevNumber);
        tbRevisions->editItem(tbRevisions->item(row, kRevNumber));
    });
    connect(btRemoveRevision, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when nothing is selected, and then nothing is removed.
        const int row = tbRevisions->currentRow();
        if (row >= 0)
            tbRevisions->removeRow(row);
    });
}

spoolmar::CoverPage TfrmImprimir::coverPage() const
{
    auto text = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
    spoolmar::CoverPage c;
    c.customer = text(edCustomer);
    c.vessel = text(edVessel);
    c.project = text(edProject);
    c.documentNumber = text(edDocument);
    c.revision = text(edRevision);
    c.issueDate = text(edIssueDate);
    c.prepared = {text(edPreparedBy), text(edPreparedOn)};
    c.checked = {text(edCheckedBy), text(edCheckedOn)};
    c.approved = {text(edApprovedBy), text(edApprovedOn)};
    for (int r = 0; r < tbRevisions->rowCount(); ++r) {
        spoolmar::Revision rev{cellText(tbRevisions, r, kRevNumber).trimmed().toStdString(),
                               cellText(tbRevisions, r, kRevDate).trimmed().toStdString(),
                               cellText(tbRevisions, r, kRevAuthor).trimmed().toStdString(),
                               cellText(tbRevisions, r, kRevDescription).trimmed().toStdString()};
        // Rows equal to a value-initialized Revision after trimming are left out of the history.
        if (rev != spoolmar::Revision{})
            c.history.push_back(std::move(rev));
    }
    return c;
}

void TfrmImprimir::showCoverPage(const spoolmar::CoverPage& c)
{
    auto set = [](QLineEdit* e, const std::string& v) { e->setText(QString::fromStdString(v)); };
    set(edCustomer, c.customer);
    set(edVessel, c.vessel);
    set(edProject, c.project);
    set(edDocument, c.documentNumber);
    set(edRevision, c.revision);
    set(edIssueDate, c.issueDate);
    set(edPreparedBy, c.prepared.name);
    set(edPreparedOn, c.prepared.date);
    set(edCheckedBy, c.checked.name);
    set(edCheckedOn, c.checked.date);
    set(edApprovedBy, c.approved.name);
    set(edApprovedOn, c.approved.date);
    // Clears the rows of an earlier shipment before the new history is added.
    tbRevisions->setRowCount(0);
    for (const spoolmar::Revision& r : c.history) {
        const int row = tbRevisions->rowCount();
        tbRevisions->insertRow(row);
        const std::string* values[kRevColumns] = {&r.number, &r.date, &r.author, &r.description};
        for (int col = 0; col < kRevColumns; ++col)
            tbRevisions->setItem(row, col, new QTableWidgetItem(QString::fromStdString(*values[col])));
    }
}

bool TfrmImprimir::checkCover()
{
    // Only the first fault is reported. The user fixes it, presses Ok, and sees the next one.
    const std::vector<spoolmar::CoverFault> faults = spoolmar::validate(coverPage());
    if (faults.empty())
        return true;
    const spoolmar::CoverFault& f = faults.front();
    // The field by the caption the tab gives it.
    static const std::pair<const char*, const char*> kCaptions[] = {
        {"cliente", N_("Customer")},        {"embarcacao", N_("Vessel")},
        {"projeto", N_("Voyage / project")}, {"documento", N_("Document number")},
        {"revisao", N_("Revision")},        {"emissao", N_("Date of issue")},
        {"elaborador", N_("Prepared by")},  {"elaboradoEm", N_("Prepared on")},
        {"verificador", N_("Checked by")},  {"verificadoEm", N_("Checked on")},
        {"aprovador", N_("Approved by")},   {"aprovadoEm", N_("Approved on")},
        {"num", N_("Rev.")},                {"data", N_("Date")},
        {"autor", N_("Author")},            {"descricao", N_("Description")},
    };
    // Field names missing from kCaptions are shown as given.
    QString caption = QString::fromStdString(f.field);
    for (const auto& [field, msgid] : kCaptions)
        if (f.field == field)
            caption = qtr(msgid);
    if (f.revision >= 0)
        caption = qtr("%1 of revision row %2").arg(caption).arg(f.revision + 1);
    // Switches to the cover tab so the user sees the field that was refused.
    tabs->setCurrentIndex(1);
    switch (f.kind) {
    case spoolmar::CoverFaultKind::NotADate:
        reportText("%1 is not a date of the form YYYY-MM-DD.",
                   qtr("%1 is not a date of the form YYYY-MM-DD.").arg(caption), MsgIcon::Warning);
        break;
    case spoolmar::CoverFaultKind::TooLong:
        reportText("%1 is longer than %2 characters.",
                   qtr("%1 is longer than %2 characters.").arg(caption).arg(f.limit), MsgIcon::Warning);
        break;
    case spoolmar::CoverFaultKind::TooManyRevisions:
        reportText("The revision history holds more than %1 revisions.",
                   qtr("The revision history holds more than %1 revisions.").arg(f.limit), MsgIcon::Warning);
        break;
    }
    return false;
}

void TfrmImprimir::takePrinterCopies()
{
    // The report lays its copies out one after the other: copies asked for in the
    // printer's own dialog become the number in this one, where the user sees it.
    QPrinter& printer = preview_.printer();
    // Example: 3 copies set in the printer dialog become 3 in udCopias and 1 on the printer, so
    // the printer does not multiply the report's own copies.
    if (printer.copyCount() > 1) {
        udCopias->setValue(std::min(printer.copyCount(), kMaxCopies));
        printer.setCopyCount(1);
    }
}

// Called from the constructor and on every Execute, so all captions follow the current language.
void TfrmImprimir::retranslate()
{
    setWindowTitle(qtr("Printing Options"));
    GroupBox1->setTitle(qtr("  Shipment Report  "));
    CheckBox1->setText(qtr("&All"));
    GroupBox2->setTitle(qtr("  Side View Report  "));
    CheckBox2->setText(qtr("A&ll"));
    GroupBox3->setTitle(qtr("  Copies  "));
    txtCopias->setText(qtr("Number of &copies:"));
    gboxLogo->setTitle(qtr("Logo"));
    chkActive->setText(qtr("&Enable"));
    chkActive->setToolTip(qtr("Enable image on the print document."));
    btSelecionar->setText(qtr("Load &Image..."));
    chkSummary->setText(qtr("Begin with a &summary of the whole shipment"));
    chkCover->setText(qtr("Begin with the co&ver page"));
    tabs->setTabText(0, qtr("Report"));
    tabs->setTabText(1, qtr("Cover page"));
    // The one form a date takes, in the words of the user's language (AAAA-MM-DD).
    for (QLineEdit* date : {edIssueDate, edPreparedOn, edCheckedOn, edApprovedOn})
        date->setPlaceholderText(qtr("YYYY-MM-DD"));
    for (const auto& [label, msgid] : coverCaptions_)
        label->setText(qtr(msgid));
    gboxRevisions->setTitle(qtr("Revision history"));
    tbRevisions->setHorizontalHeaderLabels({qtr("Rev."), qtr("Date"), qtr("Author"), qtr("Description")});
    btAddRevision->setText(qtr("&Add Revision"));
    btRemoveRevision->setText(qtr("Re&move Revision"));
    btConfig->setText(qtr("&Printer Setup..."));
    btOk->setText(qtr("OK"));
    btCancel->setText(qtr("Cancel"));
}

// The dialog object is reused, so every control and pending choice is reset before it runs. Row i
// of both lists stands for container i, and the same index is read back after acceptance.
bool TfrmImprimir::Execute(Carregamento& shipment, const std::string& imagePath, ConfigPaths& settings,
                          const spoolmar::ShipmentFigures* figures, spoolmar::ShipmentDocument* document)
{
    imagePath_ = QString::fromStdString(imagePath);
    settings_ = &settings;
    // Drops a picture left pending by an earlier run.
    dropPending();
    forgetStored_ = false;
    setResult(QDialog::Rejected);
    retranslate();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    clbTabular->clear();
    clbCorte->clear();
    udCopias->setValue(1);
    tabs->setCurrentIndex(0);
    showCoverPage(shipment.capa);
    // The cover page is preselected when the shipment already has one.
    chkCover->setChecked(!shipment.capa.empty());
    for (int i = 0; i < shipment.navio.numContainers(); ++i) {
        const Container* c = shipment.navio.containerAt(i);
        // A missing container still gets an empty row, so the list indices stay aligned with the
        // containers.
        const QString name = c ? QString::fromStdString(c->nome) : QString();
        for (QListWidget* list : {clbTabular, clbCorte}) {
            auto* item = new QListWidgetItem(name, list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    FormShow();
    // The output lists are cleared here, so a cancelled run leaves them empty.
    tableList.clear();
    sideViewList.clear();
    if (runModal() != QDialog::Accepted) {
        // Cancel: the image chosen meanwhile is dropped; nothing was written.
        dropPending();
        // Brings back the path that btSelecionarClick may have pointed at a new file.
        imagePath_ = QString::fromStdString(imagePath);
        return false;
    }
    for (int i = 0; i < shipment.navio.numContainers(); ++i) {
        Container* c = shipment.navio.containerAt(i);
        if (clbTabular->item(i)->checkState() == Qt::Checked)
            tableList.push_back(c);
        if (clbCorte->item(i)->checkState() == Qt::Checked)
            sideViewList.push_back(c);
    }
    // The cover as edited, one step of the shipment's history (Ok checked it).
    if (document && &document->shipment() == &shipment)
        document->setCover(coverPage());
    // Ok refuses an empty choice and leaves the dialog open (below); a dialog closed
    // otherwise with nothing chosen prints nothing.
    if (tableList.empty() && sideViewList.empty() && !chkSummary->isChecked() && !chkCover->isChecked())
        return false;
    // Preview flags are set before ShowReport, which builds the report from them.
    preview_.summary = chkSummary->isChecked();
    preview_.cover = chkCover->isChecked();
    preview_.ShowReport(shipment, tableList, sideViewList, udCopias->value(), figures);
    return true;
}

void TfrmImprimir::FormShow()
{
    imgLogo->clear();  // not the picture of a choice cancelled earlier
    const QString stored = imagePath_;
    // forgetStored_ is set only when the stored path named a file. A stored folder, or an empty
    // path, is kept.
    if (!CheckImage()) {
        // A stored image that cannot be used is forgotten, but only on Ok.
        forgetStored_ = namesFile(stored);
    } else {
        const QString ext = extensionOf(imagePath_);
        // Only these three extensions are loaded into the preview; a stored image with any other
        // extension stays unloaded.
        if (ext == QLatin1String(".bmp") || ext == QLatin1String(".jpg") || ext == QLatin1String(".png"))
            preview_.LoadReportImage(imagePath_, ext);
    }
    // Without settings the logo starts switched off.
    chkActive->setChecked(settings_ && settings_->imageActive);
}

void TfrmImprimir::refuseImage(const char* msgid, const QString& detail)
{
    // What is wrong with the picture, under the message. Nothing is written here: the
    // settings change on Ok only.
    reporter().report(Message{msgid, qtr(msgid).toStdString(), MsgIcon::Error, appTitle(), detail.toStdString()});
    // Goes back to the path held before the current choice. btSelecionarClick saves it into
    // previousPath_ just before checking.
    imagePath_ = previousPath_;
}

void TfrmImprimir::dropPending()
{
    // An empty pendingExt_ means no picture is waiting to be written; btOkClick tests exactly
    // that.
    pendingSource_.clear();
    pendingBytes_.clear();
    pendingExt_.clear();
}

bool TfrmImprimir::CheckImage()
{
    // A folder or an empty path counts as no usable image.
    if (!namesFile(imagePath_))
        return false;
    // Only a regular file is read: a pipe named like the image would block the dialog.
    std::string bytes;
    // Reads at most kMaxImageSize bytes, so a huge file is never loaded whole.
    readRegularFile(imagePath_.toStdString(), bytes, kMaxImageSize);
    return CheckImage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), extensionOf(imagePath_));
}

bool TfrmImprimir::CheckImage(const QByteArray& bytes, const QString& ext)
{
    // Clears a smaller size left by an earlier check.
    imgLogo->setFixedSize(90, 90);
    const char* format = ext == QLatin1String(".bmp")   ? "BMP"
                         : ext == QLatin1String(".jpg") ? "JPEG"
                         : ext == QLatin1String(".png") ? "PNG"
                                                        : nullptr;
    // Any other extension is accepted as it stands and nothing is shown for it.
    if (!format)
        return true;  // kept as chosen, but not a picture the report loads
    // Decoded by what the file holds, whatever its name says; a picture far larger
    // than a header needs is refused before it is decoded.
    const DecodedPicture picture = ReportImageHolder::decodePicture(bytes);
    if (picture.fault == PictureFault::tooLarge) {
        refuseImage("The image file couldn't be opened.",
                    qtr("The image is too large (%1 x %2 pixels); choose one of at most %3 pixels on a side.")
                        .arg(picture.size.width())
                        .arg(picture.size.height())
                        .arg(ReportImageHolder::kMaxPictureSide));
        return false;
    }
    if (picture.fault != PictureFault::none) {
        refuseImage("The image file couldn't be opened.", qtr("The file is not a BMP, JPEG or PNG picture."));
        return false;
    }
    const QImage& image = picture.image;
    const double ratio = double(image.width()) / image.height();
    // Only a near-square picture is accepted. Example: 105x100 gives 1.05 and passes; 200x100
    // gives 2.0 and is refused.
    if (ratio > 1.1 || ratio < 0.9) {
        imgLogo->setFixedSize(70, 70);
        refuseImage("Image out of recommended proportion.");
        return false;
    }
    imgLogo->setPixmap(QPixmap::fromImage(image));
    // Non-PNG previews get a width scaled to the ratio, so 1.05 gives 73x70. PNG keeps 90x90.
    if (ext != QLatin1String(".png"))
        imgLogo->setFixedSize(static_cast<int>(70 * ratio), 70);
    return true;
}

void TfrmImprimir::btSelecionarClick()
{
    // An unset hook counts as a cancelled choice.
    const QString chosen = choosePicture ? choosePicture() : QString();
    if (chosen.isEmpty())
        return;
    // Only a picture the report prints is taken; anything else is refused before
    // anything changes (a GIF would be kept and never printed).
    const QString ext = printableExtension(QFileInfo(chosen).fileName());
    if (ext.isEmpty()) {
        reportMessage("Only BMP, JPEG and PNG pictures can be printed.", MsgIcon::Error);
        return;
    }
    // A path that names no file is taken as the image folder itself.
    QString folder = namesFile(imagePath_) ? QFileInfo(imagePath_).path() : imagePath_;
    // An image refused earlier leaves the path empty: the data folder is the image folder then.
    if (folder.isEmpty() && settings_)
        folder = QString::fromStdString(settings_->pastaDados);
    if (folder.isEmpty()) {
        reportMessage("The image file couldn't be opened.", MsgIcon::Error);
        return;
    }
    // The picture is read once and checked now; it is written into the image folder on
    // Ok only, so Cancel leaves the image there as it was. The bytes checked are the
    // bytes kept.
    std::string bytes;
    // A file that cannot be read changes nothing: path, pending picture and preview stay as they
    // were.
    if (!readRegularFile(chosen.toStdString(), bytes, kMaxImageSize)) {
        reportMessage("The image file couldn't be opened.", MsgIcon::Error);
        return;
    }
    const QByteArray picture(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Saved before the check, so a refusal in CheckImage restores this path.
    previousPath_ = imagePath_;
    if (!CheckImage(picture, ext))
        return;
    // The pending state is set only after the check passes, so a refused picture leaves an earlier
    // pending one in place.
    pendingSource_ = chosen;
    pendingBytes_ = picture;
    pendingExt_ = ext;
    // The target name is fixed apart from its extension, so a new pick replaces the kept picture
    // of the same kind.
    imagePath_ = QDir(folder).filePath(QStringLiteral("imagem") + ext);
}

bool TfrmImprimir::anythingChosen() const
{
    for (const QListWidget* list : {clbTabular, clbCorte})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                return true;
    return false;
}

void TfrmImprimir::btOkClick()
{
    // Cover faults are checked before the container choice, so Ok first points at the cover tab.
    if (!checkCover())
        return;  // the dialog stays open on the cover page's tab
    if (!anythingChosen() && !chkSummary->isChecked() && !chkCover->isChecked()) {
        // The dialog stays open with the choice as it was, for the user to complete.
        reportMessage("Select one or more containers!", MsgIcon::Warning);
        return;
    }
    // A picture is written only when one was picked and checked during this run.
    if (!pendingExt_.isEmpty()) {
        // If the chosen file already is the target, nothing is written, so the file is never
        // copied onto itself.
        if (!spoolmar::sameFile(pendingSource_.toStdString(), imagePath_.toStdString())) {
            const std::string bytes = pendingBytes_.toStdString();
            if (const spoolmar::SaveResult saved =
                    spoolmar::saveFile(imagePath_.toStdString(), bytes, {pendingSource_.toStdString()});
                !saved) {
                // The dialog stays open with the choice, so the user can pick another
                // picture or cancel.
                spoolmar::reportSaveFault(saved);
                return;
            }
        }
        // The preview loads the written file. dropPending then keeps a later Cancel or Ok from
        // handling it again.
        preview_.LoadReportImage(imagePath_, pendingExt_);
        dropPending();
    }
    // The dialog is accepted before settings are stored, so a failure to store does not stop
    // printing.
    accept();
    // With no image file, settings are written only to forget a stored image that failed its
    // check, and imageActive is left unchanged.
    if (!namesFile(imagePath_)) {
        if (forgetStored_ && settings_) {
            settings_->imagem = imagePath_.toStdString();
            storeSettings();
        }
        return;
    }
    // drawCustomerImage is set only when an image file is named; otherwise the preview keeps its
    // earlier value.
    preview_.drawCustomerImage = chkActive->isChecked();
    if (settings_) {
        settings_->imagem = imagePath_.toStdString();
        settings_->imageActive = chkActive->isChecked();
        storeSettings();
    }
}

// Both callers check that settings_ is set before calling.
void TfrmImprimir::storeSettings()
{
    // The report is printed with the choice either way; the user learns that the next
    // start will not remember it.
    if (const spoolmar::SaveResult saved = settings_->gravar(); !saved)
        spoolmar::reportSaveFault(saved);
}
