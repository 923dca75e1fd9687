/*
 * Edits one section (Tramo) in a modal dialog through a working copy, work_, which the preview
 * widget draws from. novoTramo and editaTramo call prepareNew or prepareEdit, run exec() and
 * return work_ only when accepted. While the form is being filled previewEnabled_ is false, so
 * change handlers return early and cannot write half-set fields into work_. Once it is true, each
 * edit reads numbers and choices into work_, redraws the preview and recomputes the fit. updateFit
 * asks the container's SectionFit for the longest length that fits, caching its answer. btOkClick
 * checks the fields in form order before copying the form into work_ and accepting.
 */
#include "shipment_editor/dialogs/TfrmTramo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <vector>

#include "core/validity/Validity.h"
#include "core/validity/StructureChanges.h"
#include "desktop/BreachText.h"
#include "qtadapter/ReportText.h"
#include "core/support/NumberFormat.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "desktop/BgrColor.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/CodeComboEnter.h"
#include "shipment_editor/dialogs/FitTexts.h"
#include "shipment_editor/dialogs/RadioGroup.h"
#include "shipment_editor/dialogs/WellItemDelegate.h"
#include "shipment_editor/views/TramoView.h"

namespace spoolmar::dialogs {

// Captions that are not kept in a control of their own, for retranslate().
struct TfrmTramo::Labels {
    QGroupBox* structure = nullptr;
    QGroupBox* diameter = nullptr;
    QGroupBox* normalWeight = nullptr;
    QGroupBox* waterWeight = nullptr;
    QGroupBox* accessories = nullptr;
    QGroupBox* bottom = nullptr;
    QGroupBox* top = nullptr;
    QLabel* comp = nullptr;
    QLabel* num = nullptr;
    QLabel* obs = nullptr;
    QLabel* poco = nullptr;
    QLabel* tipo = nullptr;
    QLabel* pesoAc = nullptr;  // lblPesoAc
    QLabel* sequence = nullptr;
    QLabel* fundoVoltas = nullptr;
    QLabel* topoVoltas = nullptr;
};

namespace {

// Captions of the end radio groups. The selected index is what the section stores (fTer, fFlan,
// fEnrij and their top counterparts), and index 0, "Nothing", is what reset() selects.
const QStringList kEndings{QStringLiteral("Nothing"), QStringLiteral("Handling Head"),
                           QStringLiteral("Pull-in Head"), QStringLiteral("Umbilical Handling")};
const QStringList kFlanges{QStringLiteral("Nothing"), QStringLiteral("End fitting"), QStringLiteral("GLock"),
                           QStringLiteral("Armour Pot")};
const QStringList kStiffeners{QStringLiteral("Nothing"), QStringLiteral("Bend Restrictor"),
                              QStringLiteral("Bend Stiffener"), QStringLiteral("I-tube")};

QString general(double v) { return spoolmar::shownEditable(v); }

// A labelled edit: its caption above it, as the form's labelled edits.
QVBoxLayout* labelled(QLabel* label, QWidget* field)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(2);
    // The buddy makes the label's mnemonic move focus to the field.
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    return box;
}

// An 18×12 pixmap filled with the well's colour, given in BGR order, with a one-pixel black
// border. Drawing to width-1 and height-1 keeps the border inside the pixmap.
QIcon swatch(int32_t bgr)
{
    QPixmap p(18, 12);
    p.fill(bgrColor(static_cast<uint32_t>(bgr)));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

// Lost laps: a whole number, none below zero.
std::optional<int> readLaps(const QLineEdit* edit)
{
    // A value that is not a whole number, or is below zero, yields no value.
    const auto v = spoolmar::peekNumberField(edit, spoolmar::NumberKind::Integer);
    if (!v || *v < 0)
        return std::nullopt;
    return static_cast<int>(*v);
}

}  // namespace

// buildForm must run first because retranslate sets the captions of the widgets it makes. With no
// shipment or database yet, lookUp finds nothing, so the structure panel starts blank.
TfrmTramo::TfrmTramo(QWidget* parent) : QDialog(parent), labels_(std::make_unique<Labels>())
{
    setObjectName(QStringLiteral("frmTramo"));
    setModal(true);
    buildForm();
    retranslate();
}

TfrmTramo::~TfrmTramo() = default;

void TfrmTramo::buildForm()
{
    Labels& L = *labels_;
    auto makeLabel = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto makeEdit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };

    // Structure and its data, on the left.
    L.structure = new QGroupBox(this);
    cmbEstrutura = new QComboBox(L.structure);
    cmbEstrutura->setObjectName(QStringLiteral("cmbEstrutura"));
    cmbEstrutura->setEditable(true);
    cmbEstrutura->setInsertPolicy(QComboBox::NoInsert);
    cmbEstrutura->setMinimumContentsLength(14);
    // Enter there picks the structure; only Enter elsewhere confirms the dialog.
    CodeComboEnter::install(cmbEstrutura);
    lblDescr = makeLabel("lblDescr");
    lblDescr->setWordWrap(true);
    lblDiamInt = makeLabel("lblDiamInt");
    lblDiamExt = makeLabel("lblDiamExt");
    lblPesoVazia = makeLabel("lblPesoVazia");
    lblPesoCheia = makeLabel("lblPesoCheia");
    lblPesoAgVazia = makeLabel("lblPesoAgVazia");
    lblPesoAgCheia = makeLabel("lblPesoAgCheia");
    lblMbr = makeLabel("lblMbr");
    lblFabricante = makeLabel("lblFabricante");
    // Builds one titled box with two value labels stacked; retranslate sets the title later.
    auto dataGroup = [this](QGroupBox*& g, QLabel* a, QLabel* b) {
        g = new QGroupBox(this);
        auto* box = new QVBoxLayout(g);
        box->setSpacing(2);
        box->addWidget(a);
        box->addWidget(b);
    };
    dataGroup(L.diameter, lblDiamInt, lblDiamExt);
    dataGroup(L.normalWeight, lblPesoVazia, lblPesoCheia);
    dataGroup(L.waterWeight, lblPesoAgVazia, lblPesoAgCheia);
    auto* structureBox = new QVBoxLayout(L.structure);
    structureBox->addWidget(cmbEstrutura);
    structureBox->addWidget(lblDescr);
    structureBox->addWidget(L.diameter);
    structureBox->addWidget(L.normalWeight);
    structureBox->addWidget(L.waterWeight);
    structureBox->addWidget(lblMbr);
    structureBox->addWidget(lblFabricante);
    structureBox->addStretch(1);
    // A long description wraps instead of widening the dialog while the user chooses.
    L.structure->setFixedWidth(std::max(230, L.structure->sizeHint().width()));

    // The section's own fields and the preview, in the middle.
    preview = nullptr;  // made for the working copy below
    txtComp = makeEdit("txtComp");
    txtNumTramo = makeEdit("txtNumTramo");
    txtObs = makeEdit("txtObs");
    cmbPoco = new QComboBox(this);
    cmbPoco->setObjectName(QStringLiteral("cmbPoco"));
    cmbPoco->setItemDelegate(new WellItemDelegate(cmbPoco));
    cmbTipo = new QComboBox(this);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    rdgCheia = new RadioGroup("  Filling  ", {QStringLiteral("Empty"), QStringLiteral("Full")}, this);
    rdgCheia->setObjectName(QStringLiteral("rdgCheia"));
    txtPesoAc = makeEdit("txtPesoAc");
    L.comp = new QLabel(this);
    L.num = new QLabel(this);
    L.obs = new QLabel(this);
    L.poco = new QLabel(this);
    L.tipo = new QLabel(this);
    L.pesoAc = makeLabel("lblPesoAc");
    // The section's place in the laying order, kept once stowed; empty when none is given.
    txtSequence = makeEdit("txtSequence");
    L.sequence = new QLabel(this);

    // The preview holds a pointer to work_, so every change to the working copy shows after
    // preview->atualiza().
    preview = new TramoView(&work_, this, 0, 0);
    preview->setObjectName(QStringLiteral("preview"));
    preview->blankWithoutStructure = true;
    // Pinned at its initial size so the fixed-size layout does not stretch it.
    preview->setFixedSize(preview->size());

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(6);
    // The preview spans rows 0–1 of column 0 beside the length and number. rdgCheia spans rows 3–4
    // beside the accessories weight and laying order. The remarks span both columns in row 5.
    fields->addWidget(preview, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    fields->addLayout(labelled(L.comp, txtComp), 0, 1);
    fields->addLayout(labelled(L.num, txtNumTramo), 1, 1);
    fields->addLayout(labelled(L.poco, cmbPoco), 2, 0);
    fields->addLayout(labelled(L.tipo, cmbTipo), 2, 1);
    fields->addWidget(rdgCheia, 3, 0, 2, 1);
    fields->addLayout(labelled(L.pesoAc, txtPesoAc), 3, 1);
    fields->addLayout(labelled(L.sequence, txtSequence), 4, 1);
    fields->addLayout(labelled(L.obs, txtObs), 5, 0, 1, 2);
    fields->setColumnStretch(1, 1);

    lblFit = makeLabel("lblFit");
    lblFit->setWordWrap(true);
    lblStale = makeLabel("lblStale");
    lblStale->setWordWrap(true);
    lblStale->setStyleSheet(QStringLiteral("color: #a05000;"));
    lblStale->hide();
    lblFitWarning = makeLabel("lblFitWarning");
    lblFitWarning->setWordWrap(true);
    lblFitWarning->setStyleSheet(QStringLiteral("color: #c00000;"));
    auto* middle = new QVBoxLayout;
    middle->addLayout(fields);
    middle->addSpacing(4);
    middle->addWidget(lblFit);
    middle->addWidget(lblStale);
    middle->addWidget(lblFitWarning);
    middle->addStretch(1);

    // The two ends, on the right.
    auto endGroup = [this](QGroupBox*& g, RadioGroup*& ter, RadioGroup*& flange, RadioGroup*& enrij,
                           QLineEdit*& laps, QLabel*& lapsLabel, const char* prefix) {
        g = new QGroupBox(this);
        ter = new RadioGroup("  Ending  ", kEndings, g);
        flange = new RadioGroup("  Acessory  ", kFlanges, g);
        enrij = new RadioGroup("  Stiffener  ", kStiffeners, g);
        ter->setObjectName(QStringLiteral("rdg%1Ter").arg(QLatin1String(prefix)));
        flange->setObjectName(QStringLiteral("rdg%1Flange").arg(QLatin1String(prefix)));
        enrij->setObjectName(QStringLiteral("rdg%1Enrij").arg(QLatin1String(prefix)));
        laps = new QLineEdit(g);
        laps->setObjectName(QStringLiteral("txt%1Voltas").arg(QLatin1String(prefix)));
        lapsLabel = new QLabel(g);
        auto* box = new QVBoxLayout(g);
        box->addWidget(ter);
        box->addWidget(flange);
        box->addWidget(enrij);
        box->addLayout(labelled(lapsLabel, laps));
        box->addStretch(1);
    };
    endGroup(L.bottom, rdgFundoTer, rdgFundoFlange, rdgFundoEnrij, txtFundoVoltas, L.fundoVoltas, "Fundo");
    endGroup(L.top, rdgTopoTer, rdgTopoFlange, rdgTopoEnrij, txtTopoVoltas, L.topoVoltas, "Topo");
    L.accessories = new QGroupBox(this);
    auto* ends = new QHBoxLayout(L.accessories);
    ends->addWidget(L.bottom);
    ends->addWidget(L.top);

    auto* buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(QDialogButtonBox::Ok);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    auto* columns = new QHBoxLayout;
    columns->addWidget(L.structure);
    columns->addLayout(middle, 1);
    columns->addWidget(L.accessories);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addWidget(buttons);
    // SetFixedSize makes the dialog take its layout's size hint and keep it.
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The size is settled now, so the first showing is not at a default size.
    all->activate();

    // Tab goes in reading order: the structure first, then the middle column, then the
    // two ends, then the buttons.
    std::vector<QWidget*> order;
    // A RadioGroup adds each of its buttons in order rather than itself, so Tab stops on every
    // option.
    auto add = [&order](QWidget* w) {
        if (auto* group = qobject_cast<RadioGroup*>(w))
            for (int i = 0; i < group->count(); ++i)
                order.push_back(group->button(i));
        else
            order.push_back(w);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmbEstrutura, txtComp, txtNumTramo, cmbPoco, cmbTipo, rdgCheia, txtPesoAc, txtSequence, txtObs, rdgFundoTer,
             rdgFundoFlange, rdgFundoEnrij, txtFundoVoltas, rdgTopoTer, rdgTopoFlange, rdgTopoEnrij, txtTopoVoltas,
             btOk, btCancel})
        add(w);
    // Each widget is chained to the next, so Tab runs from the structure combo through to Cancel.
    for (size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(btOk, &QPushButton::clicked, this, &TfrmTramo::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // currentTextChanged fires on each keystroke in the editable combo, not only when an item is
    // picked from the list.
    connect(cmbEstrutura, &QComboBox::currentTextChanged, this, &TfrmTramo::cmbEstruturaSelect);
    for (QLineEdit* e : {txtComp, txtNumTramo, txtObs, txtPesoAc})
        connect(e, &QLineEdit::textChanged, this, &TfrmTramo::PreviewUpdate);
    for (QComboBox* c : {cmbPoco, cmbTipo})
        connect(c, &QComboBox::currentIndexChanged, this, &TfrmTramo::PreviewUpdate);
    for (RadioGroup* r : {rdgCheia, rdgFundoTer, rdgTopoTer, rdgFundoFlange, rdgTopoFlange, rdgFundoEnrij, rdgTopoEnrij})
        connect(r, &RadioGroup::clicked, this, &TfrmTramo::PreviewUpdate);
    // The lost laps leave the preview alone until another field changes, but the
    // fit depends on them at once.
    for (QLineEdit* e : {txtFundoVoltas, txtTopoVoltas})
        connect(e, &QLineEdit::textChanged, this, &TfrmTramo::updateFit);
}

void TfrmTramo::retranslate()
{
    Labels& L = *labels_;
    // The translation keys keep their padding spaces; trimming drops them from the group titles.
    L.structure->setTitle(qtr("  Structure  ").trimmed());
    L.diameter->setTitle(qtr("  Diameter (mm)  ").trimmed());
    L.normalWeight->setTitle(qtr("  Normal Weight (kg)  ").trimmed());
    L.waterWeight->setTitle(qtr("  Water Weight (kg)  ").trimmed());
    L.accessories->setTitle(qtr("  Acessories  ").trimmed());
    L.bottom->setTitle(qtr("  Bottom  ").trimmed());
    L.top->setTitle(qtr("  Top  ").trimmed());
    L.comp->setText(qtr("Length (m)"));
    L.num->setText(qtr("Section Number"));
    L.obs->setText(qtr("Obs"));
    L.poco->setText(qtr("Well"));
    L.tipo->setText(qtr("Type"));
    // "(kg)" right after the caption.
    L.pesoAc->setText(qtr("Acessories weight") + QStringLiteral(" (kg)"));
    L.sequence->setText(qtr("Laying order"));
    txtSequence->setPlaceholderText(qtr("none"));
    L.fundoVoltas->setText(qtr("Lost Laps"));
    L.topoVoltas->setText(qtr("Lost Laps"));
    for (RadioGroup* r : {rdgCheia, rdgFundoTer, rdgTopoTer, rdgFundoFlange, rdgTopoFlange, rdgFundoEnrij, rdgTopoEnrij})
        r->retranslate();
    btOk->setText(qtr("OK"));
    btCancel->setText(qtr("Cancelar"));
    // Until a prepare call sets captionId_, there is no title to translate.
    if (captionId_)
        setWindowTitle(qtr(captionId_));
    // showStructure builds each caption into its label's text, so it runs again to change the
    // language.
    showStructure(lookUp(cmbEstrutura->currentText()));
    updateFit();
}

// exec() blocks until the dialog closes. Cancel, or closing the dialog, gives no value; OK returns
// the working copy that btOkClick confirmed.
std::optional<Tramo> TfrmTramo::novoTramo(const Carregamento& shipment, const BDEstruturas& db, int cont)
{
    prepareNew(shipment, db, cont);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return work_;
}

std::optional<Tramo> TfrmTramo::editaTramo(const Tramo& section, const Carregamento& shipment,
                                           const BDEstruturas& db)
{
    prepareEdit(section, shipment, db);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return work_;
}

// Expects the shipment to hold at least one well and one type, since the working copy points at
// the first of each.
void TfrmTramo::prepareNew(const Carregamento& shipment, const BDEstruturas& db, int cont)
{
    prepare(shipment, db, cont, nullptr);
    captionId_ = "New Section";
    setWindowTitle(qtr(captionId_));
    // The working copy starts with no structure, the first well and type, and zeros;
    // the preview stays empty until a structure is chosen.
    work_ = Tramo{};
    work_.cont = cont;
    work_.est = nullptr;
    work_.poco = const_cast<Poco*>(&shipment.pocos[0]);
    work_.tipo = const_cast<TramoTipo*>(&shipment.tipos[0]);
    // Enabled only after the form is reset and work_ is set, so the handlers fired inside
    // prepare() left work_ alone.
    previewEnabled_ = true;
    preview->atualiza();
    updateFit();
}

void TfrmTramo::prepareEdit(const Tramo& section, const Carregamento& shipment, const BDEstruturas& db)
{
    // prepare() leaves previewEnabled_ false. Every setText and setCurrentIndex below fires a
    // change handler that returns before touching work_, so the section's values survive until the
    // last field is set.
    prepare(shipment, db, section.cont, &section);
    captionId_ = "Edit Section";
    setWindowTitle(qtr(captionId_));
    work_ = section;
    const QString code = section.est ? QString::fromStdString(section.est->cod) : QString();
    // findText with Qt::MatchFixedString matches the code without regard to case. setEditText then
    // shows the code exactly as stored, even when the list has no such entry and the index is -1.
    cmbEstrutura->setCurrentIndex(cmbEstrutura->findText(code, Qt::MatchFixedString));
    cmbEstrutura->setEditText(code);
    txtComp->setText(general(section.comp));
    txtPesoAc->setText(general(section.pAc));
    txtNumTramo->setText(QString::fromStdString(section.num));
    txtObs->setText(QString::fromStdString(section.obs));
    // A sequence of 0 or less shows as an empty field, which readNumbers turns back into 0.
    txtSequence->setText(section.sequence > 0 ? QString::number(section.sequence) : QString());
    // Finds an entry by address in the shipment's table. An entry from elsewhere falls back to its
    // id, floored at 0; a null entry gives 0.
    auto indexIn = [](const auto& table, const auto* entry) {
        for (size_t i = 0; i < table.size(); ++i)
            if (entry == &table[i])
                return static_cast<int>(i);
        return entry ? std::max(0, static_cast<int>(entry->id)) : 0;
    };
    cmbPoco->setCurrentIndex(indexIn(shipment.pocos, section.poco));
    cmbTipo->setCurrentIndex(indexIn(shipment.tipos, section.tipo));
    rdgCheia->setItemIndex(section.cheia ? 1 : 0);
    rdgFundoTer->setItemIndex(section.fTer);
    rdgTopoTer->setItemIndex(section.tTer);
    rdgFundoFlange->setItemIndex(section.fFlan);
    rdgTopoFlange->setItemIndex(section.tFlan);
    rdgFundoEnrij->setItemIndex(section.fEnrij);
    rdgTopoEnrij->setItemIndex(section.tEnrij);
    txtFundoVoltas->setText(QString::number(section.fLaps));
    txtTopoVoltas->setText(QString::number(section.tLaps));
    // The structure shown is the section's: its data, and the preview from the working copy.
    if (const Estrutura* e = lookUp(code))
        work_.est = const_cast<Estrutura*>(e);
    showStructure(lookUp(code));
    previewEnabled_ = true;
    // PreviewUpdate now reads the whole form into work_ and redraws.
    PreviewUpdate();
}

// Clears what the last run left: the fit cache, the container's SectionFit and its name, and the
// fields. A SectionFit is made only when the ship has a container at cont; without one, updateFit
// shows nothing.
void TfrmTramo::prepare(const Carregamento& shipment, const BDEstruturas& db, int cont, const Tramo* edited)
{
    previewEnabled_ = false;
    shipment_ = &shipment;
    db_ = &db;
    fitAsked_.reset();
    fit_ = {};
    sectionFit_.reset();
    containerName_.clear();
    if (const Container* c = shipment.navio.containerAt(cont)) {
        containerName_ = QString::fromStdString(c->nome);
        sectionFit_ = std::make_unique<spoolmar::SectionFit>(*c, edited);
    }
    // Its setText calls reach PreviewUpdate, which returns early while previewEnabled_ is false.
    reset();

    // Codes of the database in its order, then those only the shipment knows (a
    // shipment made with another database).
    cmbEstrutura->clear();
    for (int i = 0; i < db.numEstruturas(); ++i)
        cmbEstrutura->addItem(QString::fromStdString(db.estruturaAt(i)->cod));
    for (int i = 0; i < shipment.estruturas.numEstruturas(); ++i) {
        const Estrutura* e = shipment.estruturas.estruturaAt(i);
        // A code the database also has is listed once, at its database position.
        if (!db.findEstrutura(e->cod))
            cmbEstrutura->addItem(QString::fromStdString(e->cod));
    }
    // Index -1 and an empty edit mean no code is chosen, leaving the structure to the user.
    cmbEstrutura->setCurrentIndex(-1);
    cmbEstrutura->setEditText(QString());

    cmbPoco->clear();
    for (const Poco& p : shipment.pocos)
        cmbPoco->addItem(swatch(p.cor), QString::fromStdString(p.nome), static_cast<uint32_t>(p.cor));
    cmbTipo->clear();
    for (const TramoTipo& t : shipment.tipos)
        cmbTipo->addItem(QString::fromStdString(t.nome));
    cmbPoco->setCurrentIndex(0);
    cmbTipo->setCurrentIndex(0);
    showStructure(nullptr);
    // The structure is chosen first: it decides what every other field means.
    cmbEstrutura->setFocus();
}

// Defaults for a new section: length, weight and laps "0", every radio group on its first option,
// text fields empty, and the fit warning cleared.
void TfrmTramo::reset()
{
    cmbEstrutura->setEditText(QString());
    txtComp->setText(QStringLiteral("0"));
    txtNumTramo->clear();
    txtObs->clear();
    txtSequence->clear();
    txtPesoAc->setText(QStringLiteral("0"));
    rdgCheia->setItemIndex(0);
    for (RadioGroup* r : {rdgFundoTer, rdgTopoTer, rdgFundoFlange, rdgTopoFlange, rdgFundoEnrij, rdgTopoEnrij})
        r->setItemIndex(0);
    txtFundoVoltas->setText(QStringLiteral("0"));
    txtTopoVoltas->setText(QStringLiteral("0"));
    lblFitWarning->clear();
}

const Estrutura* TfrmTramo::lookUp(const QString& code) const
{
    // Codes are trimmed, and a blank code names no structure.
    const std::string cod = code.trimmed().toStdString();
    if (cod.empty())
        return nullptr;
    // The shipment's own copy first: taking the database's figures would weigh every
    // section of the structure again, which is the explicit "Take Structures from
    // Database..." step, never a side effect of Ok.
    if (shipment_)
        if (const Estrutura* e = shipment_->estruturas.findEstrutura(cod))
            return e;
    if (db_)
        return db_->findEstrutura(cod);
    return nullptr;
}

void TfrmTramo::showStructure(const Estrutura* e)
{
    auto line = [](QLabel* l, const char* caption, const QString& value) { l->setText(qtr(caption) + value); };
    // Reads a double field of the structure through a pointer to member. With no structure every
    // value is empty, leaving only the captions.
    auto number = [e](double Estrutura::*field) { return e ? general(e->*field) : QString(); };
    lblDescr->setText(e ? QString::fromStdString(e->descr) : QString());
    line(lblDiamInt, "Internal: ", number(&Estrutura::diamInt));
    line(lblDiamExt, "External: ", number(&Estrutura::diamExt));
    line(lblPesoVazia, "Empty: ", number(&Estrutura::pVazia));
    line(lblPesoCheia, "Full: ", number(&Estrutura::pCheia));
    line(lblPesoAgVazia, "Empty: ", number(&Estrutura::pVaziaAg));
    line(lblPesoAgCheia, "Full: ", number(&Estrutura::pCheiaAg));
    line(lblMbr, "MBR (mm): ", number(&Estrutura::mbr));
    line(lblFabricante, "Manufacturer: ", e ? QString::fromStdString(e->fab) : QString());
    // Stale only when the database holds a different object with the same code and unequal values.
    // A structure found only in the database compares with itself and is never stale.
    const Estrutura* inDb = e && db_ ? db_->findEstrutura(e->cod) : nullptr;
    const bool stale = inDb && inDb != e && !(*inDb == *e);
    lblStale->setVisible(stale);
    lblStale->setText(stale ? qtr("The shipment's copy of this structure differs from the database: %1")
                                  .arg(QString::fromStdString(spoolmar::StructureChange{*e, *inDb}.text()))
                            : QString());
}

void TfrmTramo::cmbEstruturaSelect()
{
    // A typed code shows its structure as soon as it names one; a code that names
    // none shows nothing and is refused on Ok.
    const Estrutura* e = lookUp(cmbEstrutura->currentText());
    showStructure(e);
    // While the form is being filled, only the panel follows the code and work_ keeps its
    // structure.
    if (!previewEnabled_)
        return;
    // A code that names no structure leaves no weight of the one shown before.
    work_.est = const_cast<Estrutura*>(e);
    preview->atualiza();
    updateFit();
}

void TfrmTramo::PreviewUpdate()
{
    // The length is typed in the user's language (12,5 in Portuguese): no separator
    // is rewritten under the caret.
    const QString comp = txtComp->text();
    // An emptied length becomes "0", selected so the next key replaces it. The blocker stops this
    // setText from calling PreviewUpdate again.
    if (comp.isEmpty()) {
        const QSignalBlocker quiet(txtComp);
        txtComp->setText(QStringLiteral("0"));
        txtComp->selectAll();
    }
    if (!previewEnabled_)
        return;
    // A number half typed keeps the previous values; Ok tells the user what is wrong.
    if (!readNumbers(work_)) {
        QString problem;
        // The first field with a problem, in form order, is shown. The laying order is not among
        // them, so a bad sequence alone shows "Invalid number!".
        for (const auto& [edit, kind] : {std::pair{txtComp, spoolmar::NumberKind::Length},
                                         std::pair{txtPesoAc, spoolmar::NumberKind::Weight},
                                         std::pair{txtFundoVoltas, spoolmar::NumberKind::Integer},
                                         std::pair{txtTopoVoltas, spoolmar::NumberKind::Integer}})
            if (problem.isEmpty())
                problem = spoolmar::numberFieldProblem(edit, kind);
        lblFitWarning->setText(problem.isEmpty() ? qtr("Invalid number!") : problem);
        return;
    }
    // The choices are copied only when all the numbers read.
    copyChoices(work_);
    preview->atualiza();
    updateFit();
}

// Returns false when any number fails, and into can then be partly written, because the laying
// order is stored before the length, weight and laps are checked.
bool TfrmTramo::readNumbers(Tramo& into) const
{
    const auto comp = spoolmar::peekNumberField(txtComp, spoolmar::NumberKind::Length);
    const auto pAc = spoolmar::peekNumberField(txtPesoAc, spoolmar::NumberKind::Weight);
    const auto fLaps = readLaps(txtFundoVoltas);
    const auto tLaps = readLaps(txtTopoVoltas);
    // No laying order is 0, as the file and the packing list have it.
    const auto sequence = txtSequence->text().trimmed().isEmpty()
                              ? std::optional<double>(0)
                              : spoolmar::peekNumberField(txtSequence, spoolmar::NumberKind::Integer);
    if (!sequence)
        return false;
    // Clamped to -1..2e9 so the cast to int32_t stays in range (2e9 is below 2^31 - 1). Typing 3
    // gives 3; an empty field gives 0.
    into.sequence = static_cast<int32_t>(std::clamp(*sequence, -1.0, 2e9));
    // A negative accessories weight is refused here; readLaps has already refused negative laps.
    if (!comp || !pAc || *pAc < 0 || !fLaps || !tLaps)
        return false;
    into.comp = *comp;
    into.pAc = *pAc;
    into.fLaps = *fLaps;
    into.tLaps = *tLaps;
    return true;
}

void TfrmTramo::copyChoices(Tramo& into) const
{
    const int well = std::clamp(cmbPoco->currentIndex(), 0, 9);
    const int type = std::clamp(cmbTipo->currentIndex(), 0, 9);
    into.poco = const_cast<Poco*>(&shipment_->pocos[static_cast<size_t>(well)]);
    into.tipo = const_cast<TramoTipo*>(&shipment_->tipos[static_cast<size_t>(type)]);
    into.num = txtNumTramo->text().toStdString();
    into.obs = txtObs->text().toStdString();
    // Index 1 of the filling group is Full.
    into.cheia = rdgCheia->itemIndex() != 0;
    into.fTer = rdgFundoTer->itemIndex();
    into.tTer = rdgTopoTer->itemIndex();
    into.fFlan = rdgFundoFlange->itemIndex();
    into.tFlan = rdgTopoFlange->itemIndex();
    into.fEnrij = rdgFundoEnrij->itemIndex();
    into.tEnrij = rdgTopoEnrij->itemIndex();
}

// Checks run in form order and stop at the first failure, each with its own message: length,
// structure code, the other numbers, then the rules on structure and section. work_ changes only
// once all have passed.
void TfrmTramo::btOkClick()
{
    // The length is the first field judged, whether it is no number or not above 0.
    const auto comp = spoolmar::readNumberField(txtComp, spoolmar::NumberKind::Length, labels_->comp->text());
    // When the length does not read, the dialog stays open.
    if (!comp)
        return;
    // Zero and negative lengths are refused before the structure is checked.
    if (*comp <= 0) {
        reportMessage("Lenght must be higher than 0!", MsgIcon::Error);
        return;
    }
    // A blank code asks for a structure before any lookup.
    const QString code = cmbEstrutura->currentText().trimmed();
    if (code.isEmpty()) {
        reportMessage("Select a structure!", MsgIcon::Error);
        return;
    }
    const Estrutura* e = lookUp(code);
    // A code that names no structure keeps focus in the combo with its text selected for retyping.
    if (!e) {
        reporter().report(Message{"There is no structure with the code %1.",
                                  qtr("There is no structure with the code %1.").arg(code).toStdString(),
                                  MsgIcon::Error, appTitle()});
        cmbEstrutura->setFocus();
        cmbEstrutura->lineEdit()->selectAll();
        return;
    }
    // confirmed starts from work_, but readNumbers and copyChoices overwrite every form field, so
    // it reflects the form as it stands even where PreviewUpdate kept older values.
    Tramo confirmed = work_;
    confirmed.est = const_cast<Estrutura*>(e);
    // Each number is judged in the form's order, so the message names the field to correct.
    if (!spoolmar::readNumberField(txtPesoAc, spoolmar::NumberKind::Weight, labels_->pesoAc->text()) ||
        !spoolmar::readNumberField(txtFundoVoltas, spoolmar::NumberKind::Integer,
                                   labels_->bottom->title() + QStringLiteral(": ") + labels_->fundoVoltas->text()) ||
        !spoolmar::readNumberField(txtTopoVoltas, spoolmar::NumberKind::Integer,
                                   labels_->top->title() + QStringLiteral(": ") + labels_->topoVoltas->text()) ||
        (!txtSequence->text().trimmed().isEmpty() &&
         !spoolmar::readNumberField(txtSequence, spoolmar::NumberKind::Integer, labels_->sequence->text())))
        return;
    // readNumbers also refuses a negative weight or lap count; that case ends here with the
    // generic message.
    if (!readNumbers(confirmed)) {
        reportMessage("Invalid number!", MsgIcon::Error);
        return;
    }
    copyChoices(confirmed);
    // refuseBreach returns true when nothing breaks a validity rule.
    if (!refuseBreach(confirmed))
        return;
    work_ = confirmed;
    accept();
}

// The structure is judged before the section, and a structure with impossible values lists all its
// breaches at once. For the section, only the first breach is reported. When it names one of the
// five fields below, focus moves there with the text selected. Lost laps get their end's title
// first, as "Bottom: Lost Laps". A field not in the table is named by its raw field name and takes
// no focus.
bool TfrmTramo::refuseBreach(const Tramo& section)
{
    if (section.est)
        if (const auto bad = spoolmar::validate(*section.est); !bad.empty()) {
            reportText("The structure %1 holds values that cannot be true:\n%2",
                       qtr("The structure %1 holds values that cannot be true:\n%2")
                           .arg(QString::fromStdString(section.est->cod), spoolmar::breachList(bad)),
                       MsgIcon::Error);
            return false;
        }
    const auto breaches = spoolmar::validate(section);
    if (breaches.empty())
        return true;
    const spoolmar::RuleBreach& b = breaches.front();
    struct Field {
        const char* name;
        QLabel* caption;
        QLineEdit* edit;
    };
    const Field fields[] = {{"comp", labels_->comp, txtComp},
                            {"pAc", labels_->pesoAc, txtPesoAc},
                            {"fLaps", labels_->fundoVoltas, txtFundoVoltas},
                            {"tLaps", labels_->topoVoltas, txtTopoVoltas},
                            {"sequence", labels_->sequence, txtSequence}};
    for (const Field& f : fields)
        if (b.field == f.name) {
            QString caption = f.caption->text();
            if (b.field == "fLaps")
                caption = labels_->bottom->title() + QStringLiteral(": ") + caption;
            else if (b.field == "tLaps")
                caption = labels_->top->title() + QStringLiteral(": ") + caption;
            spoolmar::reportBreach(b, caption);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    spoolmar::reportBreach(b, QString::fromStdString(b.field));
    return false;
}

// Shows the longest length that still fits the section's container. It warns when the typed length
// exceeds that or would bend the section below its MBR.
void TfrmTramo::updateFit()
{
    // Nothing to say while the dialog is being filled.
    if (!previewEnabled_)
        return;
    // Without a container there is no SectionFit, and both fit lines stay empty.
    if (!sectionFit_ || !shipment_) {
        lblFit->clear();
        lblFitWarning->clear();
        return;
    }
    const Estrutura* e = lookUp(cmbEstrutura->currentText());
    if (!e) {
        lblFit->setText(containerName_ + QStringLiteral(": ") + qtr("Choose a structure to see what still fits."));
        lblFitWarning->clear();
        // The cache is dropped so the next structure is computed afresh.
        fitAsked_.reset();
        fit_ = {};
        return;
    }
    spoolmar::FitSection asked;
    asked.est = e;
    asked.cheia = rdgCheia->itemIndex() == 1;
    // Fields that do not read fall back to the working copy's values, so a half-typed number keeps
    // the last fit.
    asked.fLaps = readLaps(txtFundoVoltas).value_or(work_.fLaps);
    asked.tLaps = readLaps(txtTopoVoltas).value_or(work_.tLaps);
    const auto pAc = spoolmar::peekNumberField(txtPesoAc, spoolmar::NumberKind::Weight);
    asked.pAc = pAc && *pAc >= 0 ? *pAc : work_.pAc;
    // The longest length costs a few calculations: only when what it depends on changed.
    const bool same = fitAsked_ && fitAsked_->est == e && fitEst_ == *e && fitAsked_->cheia == asked.cheia &&
                      fitAsked_->fLaps == asked.fLaps && fitAsked_->tLaps == asked.tLaps &&
                      fitAsked_->pAc == asked.pAc;
    // The structure is compared by address and by value (fitEst_), so a structure whose figures
    // changed in place is computed again.
    if (!same) {
        fit_ = sectionFit_->longest(asked);
        fitAsked_ = asked;
        fitEst_ = *e;
    }
    lblFit->setText(containerName_ + QStringLiteral(": ") + FitTexts::fitLine(fit_));

    QStringList warnings;
    const auto comp = spoolmar::peekNumberField(txtComp, spoolmar::NumberKind::Length);
    if (comp && *comp > 0) {
        // The 1e-9 tolerance keeps a length equal to the maximum, up to rounding, from warning.
        if (*comp > fit_.maxComp + 1e-9)
            warnings << qtr("%1 m is longer than what fits.").arg(FitTexts::metres(*comp));
        // The MBR check runs for any positive length, whether it fits or not.
        if (sectionFit_->check(asked, *comp).mbrExcedido)
            warnings << qtr("A section of this length would be bent below its minimum bend radius.");
    }
    // Warnings are joined one per line; an empty list clears the label.
    lblFitWarning->setText(warnings.join(QLatin1Char('\n')));
}

}  // namespace spoolmar::dialogs
