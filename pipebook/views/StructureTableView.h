#pragma once
#include <QList>
#include <QTableView>

namespace spoolmar::pipebook {

class StructureDocument;
class StructureFilterModel;
class StructureTableModel;

// The table of a document's structures: sorted by the column the user chose (file order
// until then), filtered by code or maker, selection told in the document's row numbers.
class StructureTableView : public QTableView {
    Q_OBJECT
public:
    explicit StructureTableView(StructureDocument& doc, QWidget* parent = nullptr);

    StructureTableModel* tableModel() const { return model_; }
    StructureFilterModel* filterModel() const { return proxy_; }
    void setFilterText(const QString& text);

    // Document rows of the selection, in ascending order.
    QList<int> selectedRows() const;
    // The selected row the user works on (the current one when it is selected); -1 for none.
    int currentRow() const;
    // Selects and shows a document row; a filter that hides it is dropped.
    void selectRow(int row);
    int shownCount() const;

signals:
    // selectRow dropped the filter to show a row.
    void filterDropped();

private:
    // Columns as wide as their contents, the texts within a readable cap.
    void fitColumns();

    StructureDocument& doc_;
    int removedViewRow_ = -1;  // where a removed row stood among the shown ones
    StructureTableModel* model_ = nullptr;
    StructureFilterModel* proxy_ = nullptr;
};

}  // namespace spoolmar::pipebook
