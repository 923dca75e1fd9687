#pragma once
#include <QStyledItemDelegate>

namespace spoolmar::dialogs {

// Draws a well in the section dialog's well list: its name, and a swatch of its
// colour at the right end; the chosen item on the highlight colour, the others on white.
// The colour comes from the item's Qt::UserRole (0xBBGGRR).
class WellItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace spoolmar::dialogs
