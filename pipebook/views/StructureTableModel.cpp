/*
 * Presents a StructureDocument's structures as a flat table, and puts a sorting and filtering
 * proxy on top of it. The table model turns the document's insert, remove, reset and change
 * signals into Qt's begin and end notifications, so the document must send each "about to" signal
 * before it changes its rows and the matching signal after. Cells come from two helpers: text
 * gives the shown and tooltip strings, and figure gives the numbers used for sorting. The proxy
 * sorts figures as numbers through SortRole and sorts texts with a collator for the language in
 * use, and it filters on code or maker.
 */
#include "pipebook/views/StructureTableModel.h"

#include <QCollator>
#include <QLocale>

#include "core/support/NumberFormat.h"
#include "core/support/Translation.h"
#include "pipebook/document/StructureDocument.h"
#include "qtadapter/NumberField.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::pipebook {

namespace {

// Tipo has no case of its own. It falls to the default along with any column outside the figures,
// so only columns that isFigure accepts give a meaningful number.
double figure(const Estrutura& e, int column)
{
    switch (column) {
    case StructureTableModel::DiamExt: return e.diamExt;
    case StructureTableModel::DiamInt: return e.diamInt;
    case StructureTableModel::Mbr: return e.mbr;
    case StructureTableModel::PCheia: return e.pCheia;
    case StructureTableModel::PVazia: return e.pVazia;
    case StructureTableModel::PCheiaAg: return e.pCheiaAg;
    case StructureTableModel::PVaziaAg: return e.pVaziaAg;
    default: return e.tipo;
    }
}

// Tipo is printed with QString::number. Every other figure column takes the default and is
// formatted by shownEditable.
QString text(const Estrutura& e, int column)
{
    switch (column) {
    case StructureTableModel::Cod: return QString::fromStdString(e.cod);
    case StructureTableModel::Fab: return QString::fromStdString(e.fab);
    case StructureTableModel::Descr: return QString::fromStdString(e.descr);
    case StructureTableModel::Obs: return QString::fromStdString(e.obs);
    case StructureTableModel::Tipo: return QString::number(e.tipo);
    default: return spoolmar::shownEditable(figure(e, column));
    }
}

// For example, "Full" and "kg/m" give "Full\n(kg/m)".
QString withUnit(const QString& name, const QString& unit) { return name + QStringLiteral("\n(") + unit + QLatin1Char(')'); }

}  // namespace

StructureTableModel::StructureTableModel(StructureDocument& doc, QObject* parent)
    : QAbstractTableModel(parent), doc_(doc)
{
    // Each notification covers the single row r. If a begin is missed or sent late, the views' row
    // counts no longer match the document's.
    connect(&doc_, &StructureDocument::aboutToInsert, this, [this](int r) { beginInsertRows({}, r, r); });
    connect(&doc_, &StructureDocument::inserted, this, [this] { endInsertRows(); });
    connect(&doc_, &StructureDocument::aboutToRemove, this, [this](int r) { beginRemoveRows({}, r, r); });
    connect(&doc_, &StructureDocument::removed, this, [this] { endRemoveRows(); });
    connect(&doc_, &StructureDocument::aboutToReset, this, [this] { beginResetModel(); });
    connect(&doc_, &StructureDocument::wasReset, this, [this] { endResetModel(); });
    // A changed structure refreshes its whole row, from Cod to Obs.
    connect(&doc_, &StructureDocument::changed, this,
            [this](int r) { emit dataChanged(index(r, 0), index(r, ColumnCount - 1)); });
}

// The table is flat: only the invisible root has rows.
int StructureTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : doc_.count(); }

int StructureTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant StructureTableModel::data(const QModelIndex& index, int role) const
{
    // An index taken before a removal can outlive its row. Such an index gets an empty value
    // instead of a read past the document.
    if (!index.isValid() || index.row() >= doc_.count())
        return {};
    const Estrutura& e = doc_.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole: {
        // Remarks may run over several lines; the table shows them on one.
        QString t = text(e, column);
        if (column == Descr || column == Obs)
            t = t.simplified();
        return t;
    }
    case Qt::ToolTipRole:
        // The whole text of a cell the table may cut.
        if (!isFigure(column))
            return text(e, column);
        // Figures are short and never need a tip.
        return {};
    case Qt::TextAlignmentRole:
        return isFigure(column) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole:
        if (isFigure(column))
            return figure(e, column);
        return text(e, column).toCaseFolded();
    default:
        return {};
    }
}

QVariant StructureTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Cod: return qtr("Code");
    case Fab: return qtr("Maker");
    case Descr: return qtr("Description");
    // Figures show their unit on a second line, so the columns stay narrow.
    case DiamExt: return withUnit(qtr("Outer diam."), qtr("mm"));
    case DiamInt: return withUnit(qtr("Inner diam."), qtr("mm"));
    case Mbr: return withUnit(qtr("MBR"), qtr("mm"));
    case PCheia: return withUnit(qtr("Full"), qtr("kg/m"));
    case PVazia: return withUnit(qtr("Empty"), qtr("kg/m"));
    case PCheiaAg: return withUnit(qtr("Full in water"), qtr("kg/m"));
    case PVaziaAg: return withUnit(qtr("Empty in water"), qtr("kg/m"));
    case Tipo: return qtr("Type");
    case Obs: return qtr("Observation");
    default: return {};
    }
}

// Only the headers use translated text, so cell data needs no refresh.
void StructureTableModel::retranslate() { emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1); }

StructureFilterModel::StructureFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    // The base lessThan then compares the doubles from SortRole. As text, "10" would sort before
    // "9.5".
    setSortRole(StructureTableModel::SortRole);
    // Rows edited while sorted move to their place, as a user of a sorted list expects.
    setDynamicSortFilter(true);
}

void StructureFilterModel::setFilterText(const QString& text)
{
    // Surrounding spaces are ignored, so " FL" and "FL" filter alike. Unchanged text skips the
    // refiltering.
    const QString t = text.trimmed();
    if (t == text_)
        return;
    text_ = t;
    invalidateFilter();
}

bool StructureFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (StructureTableModel::isFigure(left.column()))
        return QSortFilterProxyModel::lessThan(left, right);
    // Codes and names sort as people read them: FL-4 before FL-10, Ç beside C, in
    // the order of the language in use.
    if (collatorLanguage_ != currentLanguage()) {
        // The collator is rebuilt only when the language changes. It is mutable because lessThan
        // is const. Any language other than "en" sorts as pt_BR.
        collatorLanguage_ = currentLanguage();
        collator_ = QCollator(QLocale(collatorLanguage_ == "en" ? QStringLiteral("en_US") : QStringLiteral("pt_BR")));
        collator_.setNumericMode(true);
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
    }
    // The shown text is compared, so descriptions and remarks are compared after simplified() has
    // joined their lines.
    return collator_.compare(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString()) < 0;
}

bool StructureFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // An empty filter shows every row.
    if (text_.isEmpty())
        return true;
    for (int column : {StructureTableModel::Cod, StructureTableModel::Fab}) {
        const QString value = sourceModel()->index(sourceRow, column, sourceParent).data(Qt::DisplayRole).toString();
        // A match anywhere in the text counts, so "fl" matches "XFL-4".
        if (value.contains(text_, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace spoolmar::pipebook
