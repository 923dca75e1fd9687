/*
 * Lists, for every container of the ship, the longest length of a section's structure that still
 * fits there, longest first, and lets the user pick one container. prepare computes one FitResult
 * per container index, leaving the section out of its own container. It then calls retranslate,
 * which writes the section line and rebuilds the table through fillTable. Each name cell carries
 * its container index, so the choice survives sorting. choose runs the modal loop and returns the
 * chosen index only on accept; it clears the shipment and section pointers afterwards, so later
 * retranslate calls skip the table.
 */
#include "shipment_editor/dialogs/TfrmWhereFits.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/FitTexts.h"

namespace spoolmar::dialogs {

namespace {

// Column indexes; colCount is the number of columns, four.
enum Column { colName, colFits, colLimit, colMbr, colCount };

// A length cell that sorts by its value and shows one decimal.
class LengthItem : public QTableWidgetItem {
public:
    // value_ lets rows sort by number rather than text, where "9.5" would sort above "10.0".
    explicit LengthItem(double v) : QTableWidgetItem(FitTexts::metres(v)), value_(v) { align(); }
    // No length from values that break a rule: shown as such, sorted last.
    struct Invalid {};
    // A value of -1 lies below any real length, so invalid rows end up last in descending order.
    explicit LengthItem(Invalid) : QTableWidgetItem(qtr("invalid")), value_(-1) { align(); }
    void align()
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Against a cell of another type, the comparison falls back to text.
    bool operator<(const QTableWidgetItem& other) const override
    {
        if (const auto* o = dynamic_cast<const LengthItem*>(&other))
            return value_ < o->value_;
        return QTableWidgetItem::operator<(other);
    }

private:
    double value_;
};

}  // namespace

TfrmWhereFits::TfrmWhereFits(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWhereFits"));
    setModal(true);
    lblSection = new QLabel(this);
    lblSection->setObjectName(QStringLiteral("lblSection"));
    // Starts with no rows; fillTable sets the count.
    table = new QTableWidget(0, colCount, this);
    table->setObjectName(QStringLiteral("table"));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSortingEnabled(true);
    table->setMinimumSize(520, 260);

    auto* buttons = new QDialogButtonBox(this);
    // Its text comes from retranslate. The dialog accepts only through chooseRow, which records
    // the container first.
    btMove = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    btMove->setObjectName(QStringLiteral("btMove"));
    btMove->setDefault(true);
    btClose = buttons->addButton(QDialogButtonBox::Close);
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setAutoDefault(false);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblSection);
    all->addWidget(table, 1);
    all->addWidget(buttons);

    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    connect(table, &QTableWidget::itemSelectionChanged, this,
            [this] { btMove->setEnabled(!table->selectedItems().isEmpty()); });
    connect(btMove, &QPushButton::clicked, this, [this] { chooseRow(table->currentRow()); });
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void TfrmWhereFits::retranslate()
{
    setWindowTitle(qtr("Where does it fit?"));
    table->setHorizontalHeaderLabels({qtr("Container"), qtr("Fits up to (m)"), qtr("Limit"), qtr("MBR")});
    btMove->setText(qtr("Move Here"));
    btClose->setText(qtr("Close"));
    // Both pointers are set only between prepare and the end of choose; outside that, only the
    // fixed texts change.
    if (shipment_ && section_) {
        const Tramo& t = *section_;
        lblSection->setText(qtr("Section %1: %2, %3, %4 m")
                                .arg(QString::fromStdString(t.num),
                                     t.est ? QString::fromStdString(t.est->cod) : QString(),
                                     t.cheia ? qtr("Full") : qtr("Empty"), FitTexts::metres(t.comp)));
        fillTable();
    }
}

void TfrmWhereFits::prepare(const Carregamento& shipment, const Tramo& section)
{
    shipment_ = &shipment;
    section_ = &section;
    chosen_.reset();
    // The asked section carries no length; longestFit finds the longest one that fits.
    spoolmar::FitSection asked;
    asked.est = section.est;
    asked.cheia = section.cheia;
    asked.fLaps = section.fLaps;
    asked.tLaps = section.tLaps;
    asked.pAc = section.pAc;
    fits_.clear();
    // fits_[i] belongs to container i; fillTable and the UserRole data rely on this order.
    for (int i = 0; i < shipment.navio.numContainers(); ++i) {
        const Container* c = shipment.navio.containerAt(i);
        // The section counts nowhere: out of its own container first.
        const Tramo* excluded = i == section.cont ? &section : nullptr;
        if (spoolmar::fitInvalid(*c, asked, excluded)) {
            spoolmar::FitResult invalid;
            invalid.invalid = true;
            fits_.push_back(invalid);
            continue;
        }
        fits_.push_back(spoolmar::longestFit(*c, asked, excluded));
    }
    retranslate();
    // Sorted descending by fit, so row 0 is the container with the most room; selecting it enables
    // Move.
    table->sortItems(colFits, Qt::DescendingOrder);
    if (table->rowCount() > 0)
        table->selectRow(0);
    // With no containers, Move stays disabled.
    btMove->setEnabled(table->rowCount() > 0);
}

void TfrmWhereFits::fillTable()
{
    // With sorting on, each inserted cell could reorder rows mid-fill and mix cells of different
    // containers.
    table->setSortingEnabled(false);
    // Clearing to zero first drops the old items before the new rows are made.
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(fits_.size()));
    for (int i = 0; i < static_cast<int>(fits_.size()); ++i) {
        const spoolmar::FitResult& r = fits_[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(QString::fromStdString(shipment_->navio.containerAt(i)->nome));
        // containerOfRow reads this back, since sorting moves rows away from their container
        // index.
        name->setData(Qt::UserRole, i);
        if (i == section_->cont) {
            // The container the section is on now, counted without the section.
            QFont bold = name->font();
            bold.setBold(true);
            name->setFont(bold);
            name->setToolTip(qtr("The section is on this container now."));
        }
        table->setItem(i, colName, name);
        table->setItem(i, colFits, r.invalid ? new LengthItem(LengthItem::Invalid{}) : new LengthItem(r.maxComp));
        table->setItem(i, colLimit, new QTableWidgetItem(FitTexts::limitName(r.limit)));
        table->setItem(i, colMbr, new QTableWidgetItem(r.mbrExcedido ? qtr("MBR Exceeded!") : QString()));
    }
    table->setSortingEnabled(true);
}

int TfrmWhereFits::containerOfRow(int row) const
{
    const QTableWidgetItem* item = table->item(row, colName);
    // A row with no name cell, such as currentRow() of -1 with nothing selected, gives -1, which
    // chooseRow ignores.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

std::optional<int> TfrmWhereFits::choose(const Carregamento& shipment, const Tramo& section)
{
    prepare(shipment, section);
    const bool ok = exec() == QDialog::Accepted;
    // The pointers refer to the caller's objects, so they are not kept past the call.
    shipment_ = nullptr;
    section_ = nullptr;
    // chosen_ was reset in prepare and is returned only when the dialog was accepted.
    return ok ? chosen_ : std::nullopt;
}

void TfrmWhereFits::chooseRow(int row)
{
    const int c = containerOfRow(row);
    if (c < 0)
        return;
    // Set before accept, so choose finds it once exec returns.
    chosen_ = c;
    accept();
}

}  // namespace spoolmar::dialogs
