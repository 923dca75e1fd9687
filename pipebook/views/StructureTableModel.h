#pragma once
#include <QAbstractTableModel>
#include <QCollator>
#include <QSortFilterProxyModel>

#include <string>

namespace spoolmar::pipebook {

class StructureDocument;

// The structures of a document as table rows, one column per field, figures as the
// file writes them; follows the document's signals.
class StructureTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Cod, Fab, Descr, DiamExt, DiamInt, Mbr, PCheia, PVazia, PCheiaAg, PVaziaAg, Tipo, Obs, ColumnCount };
    // Holds the value to sort by: numbers as numbers, texts folded to lower case.
    static constexpr int SortRole = Qt::UserRole;

    explicit StructureTableModel(StructureDocument& doc, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The headers after a language switch.
    void retranslate();
    static bool isFigure(int column) { return column >= DiamExt && column <= Tipo; }

private:
    StructureDocument& doc_;
};

// Sorting by any column and the filter by code or maker (letter case ignored).
class StructureFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit StructureFilterModel(QObject* parent = nullptr);
    void setFilterText(const QString& text);
    const QString& filterText() const { return text_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString text_;
    mutable QCollator collator_;
    mutable std::string collatorLanguage_;
};

}  // namespace spoolmar::pipebook
