/*
 * Implements a modeless dialog that searches the front shipment's sections as the user types.
 * search() runs findSections, keeps the results in matches_, and lists one row per match with its
 * section, structure, well, container and observation. goToRow emits goTo with the match for a
 * row; Enter, activating a row and the Go To button all lead there. The dialog stays open, so
 * later searches read whatever document() returns at that time.
 */
#include "shipment_editor/dialogs/TfrmFindSection.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar::dialogs {

namespace {
// colCount comes last, so it equals the number of columns.
enum Column { colSection, colStructure, colWell, colWhere, colObservation, colCount };
}

TfrmFindSection::TfrmFindSection(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFindSection"));
    // Modeless, so the user can work in the shipment while the dialog stays open.
    setModal(false);
    lblFind = new QLabel(this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setClearButtonEnabled(true);
    lblFind->setBuddy(txtFind);
    lstFound = new QTreeWidget(this);
    lstFound->setObjectName(QStringLiteral("lstFound"));
    lstFound->setColumnCount(colCount);
    lstFound->setRootIsDecorated(false);
    lstFound->setUniformRowHeights(true);
    lstFound->setAlternatingRowColors(true);
    lstFound->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFound->header()->setStretchLastSection(true);
    lstFound->setMinimumSize(560, 240);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The default button, so Enter anywhere in the dialog goes to the current match.
    btGoTo = buttons->addButton(QString(), QDialogButtonBox::ActionRole);
    btGoTo->setObjectName(QStringLiteral("btGoTo"));
    btGoTo->setDefault(true);

    auto* find = new QHBoxLayout;
    find->addWidget(lblFind);
    find->addWidget(txtFind, 1);
    auto* all = new QVBoxLayout(this);
    all->addLayout(find);
    all->addWidget(lstFound, 1);
    all->addWidget(lblCount);
    all->addWidget(buttons);
    setTabOrder(txtFind, lstFound);

    // Each keystroke reruns the whole search.
    connect(txtFind, &QLineEdit::textChanged, this, &TfrmFindSection::search);
    // Down from the field goes into the matches, as in a search box.
    txtFind->installEventFilter(this);
    connect(lstFound, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { goToRow(lstFound->indexOfTopLevelItem(item)); });
    connect(btGoTo, &QPushButton::clicked, this, [this] {
        // With no current item, row 0 is used; goToRow ignores it when nothing is listed.
        const int row = lstFound->currentItem() ? lstFound->indexOfTopLevelItem(lstFound->currentItem()) : 0;
        goToRow(row);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retranslate();
}

QString TfrmFindSection::text() const { return txtFind->text(); }

void TfrmFindSection::showFind()
{
    search();
    show();
    raise();
    activateWindow();
    txtFind->setFocus();
    txtFind->selectAll();
}

void TfrmFindSection::search()
{
    // An unset callback, or one returning null, gives an empty result instead of a crash.
    ShipmentDocument* doc = document ? document() : nullptr;
    matches_ = doc ? findSections(*doc, txtFind->text()) : std::vector<SectionMatch>{};
    lstFound->clear();
    QList<QTreeWidgetItem*> rows;
    for (const SectionMatch& m : matches_) {
        // doc is not null here, because matches_ is empty whenever doc is null.
        const Carregamento& shipment = doc->shipment();
        const Tramo* t = nullptr;
        QString where;
        // A stowed match gives a container index and a position within it; any other gives a
        // position in the list of unstowed sections.
        if (m.stowed()) {
            const Container* c = shipment.navio.containerAt(m.container);
            t = c ? c->tramoAt(m.position) : nullptr;
            where = c ? QString::fromStdString(c->nome) : QString();
        } else {
            t = shipment.naoEstivados[static_cast<size_t>(m.position)].get();
            where = qtr("Not yet stowed");
        }
        if (!t)
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(colSection, QString::fromStdString(t->num));
        item->setText(colStructure, t->est ? QString::fromStdString(t->est->cod) : QString());
        item->setText(colWell, t->poco ? QString::fromStdString(t->poco->nome) : QString());
        item->setText(colWhere, where);
        // simplified() turns line breaks and runs of blanks into single spaces, so a multi-line
        // observation fits on one row.
        item->setText(colObservation, QString::fromStdString(t->obs).simplified());
        rows << item;
    }
    lstFound->addTopLevelItems(rows);
    // Every column but the last is sized to its contents; the last stretches to the edge.
    for (int c = 0; c < colObservation; ++c)
        lstFound->resizeColumnToContents(c);
    // The first match becomes current, so Enter or Go To goes to it at once.
    if (!rows.isEmpty())
        lstFound->setCurrentItem(rows.first());
    btGoTo->setEnabled(!rows.isEmpty());
    showCount();
}

void TfrmFindSection::goToRow(int row)
{
    // Out-of-range rows, including -1 from a missing item, are ignored.
    if (row < 0 || row >= static_cast<int>(matches_.size()))
        return;
    lstFound->setCurrentItem(lstFound->topLevelItem(row));
    emit goTo(matches_[static_cast<size_t>(row)]);
}

void TfrmFindSection::showCount()
{
    const QString wanted = txtFind->text().trimmed();
    // With an empty field, the label explains what can be searched instead of reporting zero
    // matches.
    if (wanted.isEmpty())
        lblCount->setText(qtr("Type a section number, structure, well, section type or observation."));
    else if (matches_.empty())
        lblCount->setText(qtr("No section holds %1.").arg(QStringLiteral("\u201C%1\u201D").arg(wanted)));
    else if (matches_.size() == 1)
        lblCount->setText(qtr("1 section found."));
    else
        lblCount->setText(qtr("%1 sections found.").arg(matches_.size()));
}

void TfrmFindSection::retranslate()
{
    setWindowTitle(qtr("Find Section"));
    lblFind->setText(qtr("Fi&nd:"));
    lstFound->setHeaderLabels({qtr("Section"), qtr("Structure"), qtr("Well"), qtr("Container"), qtr("Observation")});
    btGoTo->setText(qtr("&Go To"));
    buttons->button(QDialogButtonBox::Close)->setText(qtr("Close"));
    // Searching again rewrites the rows and the count label in the new language.
    search();
}

bool TfrmFindSection::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtFind && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Down moves focus into the list only when it has rows, so an empty list does not take
        // focus.
        if (key->key() == Qt::Key_Down && lstFound->topLevelItemCount() > 0) {
            lstFound->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btGoTo->click();
            // Consumed, so that the line edit does not also act on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace spoolmar::dialogs
