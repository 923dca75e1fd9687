#include "pipebook/views/StructureTableView.h"

#include <algorithm>

#include <QHeaderView>

#include "pipebook/document/StructureDocument.h"
#include "pipebook/views/StructureTableModel.h"

namespace spoolmar::pipebook {

StructureTableView::StructureTableView(StructureDocument& doc, QWidget* parent) : QTableView(parent), doc_(doc)
{
    setObjectName(QStringLiteral("grdEstruturas"));
    model_ = new StructureTableModel(doc_, this);
    proxy_ = new StructureFilterModel(this);
    proxy_->setSourceModel(model_);
    setModel(proxy_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // File order until the user sorts by a column.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);
    setTextElideMode(Qt::ElideRight);
    connect(&doc_, &StructureDocument::wasReset, this, &StructureTableView::fitColumns);
    connect(&doc_, &StructureDocument::rowTouched, this, &StructureTableView::selectRow);
    // A removed row hands the selection to its neighbour among the rows shown; the
    // filter stays as the user set it.
    // The filter model says which of its rows goes (its own mapping is gone by the
    // time the document tells of the removal).
    connect(proxy_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int) { removedViewRow_ = first; });
    connect(&doc_, &StructureDocument::removed, this, [this](int) {
        const int shown = proxy_->rowCount();
        if (removedViewRow_ < 0 || shown == 0) {
            removedViewRow_ = -1;
            return;
        }
        const int row = std::min(removedViewRow_, shown - 1);
        removedViewRow_ = -1;
        // Once the models and the selection have settled after the removal: chosen
        // now, the view's own handling of the removed rows would move it again.
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                if (row >= proxy_->rowCount())
                    return;
                const QModelIndex at = proxy_->index(row, 0);
                selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                scrollTo(at);
            },
            Qt::QueuedConnection);
    });
}

void StructureTableView::fitColumns()
{
    resizeColumnsToContents();
    // One long code, maker or description must not push the figures off the screen:
    // texts are cut at a readable width, the whole text is in the cell's tip.
    const int chars = fontMetrics().averageCharWidth();
    for (int column : {StructureTableModel::Cod, StructureTableModel::Fab, StructureTableModel::Descr,
                       StructureTableModel::Obs}) {
        const bool longText = column == StructureTableModel::Descr || column == StructureTableModel::Obs;
        const int cap = std::max(horizontalHeader()->sectionSizeHint(column), chars * (longText ? 40 : 22));
        if (columnWidth(column) > cap)
            setColumnWidth(column, cap);
    }
}

void StructureTableView::setFilterText(const QString& text)
{
    proxy_->setFilterText(text);
    removedViewRow_ = -1;  // rows the filter hid are no removal
}

QList<int> StructureTableView::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << proxy_->mapToSource(i).row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int StructureTableView::currentRow() const
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row(), {}))
        return proxy_->mapToSource(current).row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void StructureTableView::selectRow(int row)
{
    if (row < 0 || row >= doc_.count())
        return;
    QModelIndex at = proxy_->mapFromSource(model_->index(row, 0));
    if (!at.isValid()) {
        // The filter hides the structure just changed: show everything rather than hide it.
        proxy_->setFilterText(QString());
        removedViewRow_ = -1;
        emit filterDropped();
        at = proxy_->mapFromSource(model_->index(row, 0));
    }
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

int StructureTableView::shownCount() const { return proxy_->rowCount(); }

}  // namespace spoolmar::pipebook
