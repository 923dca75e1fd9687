/*
 * Paints each well row by hand: its background, the name inset on the left and a colour swatch
 * with a black outline at the right edge, all between save and restore, so the pen, brush and font
 * set here stay off the next item.
 */
#include "shipment_editor/dialogs/WellItemDelegate.h"

#include <QPainter>

#include "desktop/BgrColor.h"

namespace spoolmar::dialogs {

void WellItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->fillRect(r, selected ? option.palette.highlight() : QBrush(Qt::white));
    painter->setPen(selected ? option.palette.highlightedText().color() : QColor(Qt::black));
    painter->setFont(option.font);
    // The text ends 24 pixels before the right edge, 4 pixels short of the swatch, which starts 20
    // pixels from it.
    const QRect text(r.left() + 2, r.top() + 2, r.width() - 26, r.height() - 4);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    const QRect swatch(QPoint(r.right() - 20, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 1));
    painter->setPen(Qt::black);
    painter->setBrush(bgrColor(index.data(Qt::UserRole).toUInt()));
    // Shrinking by a pixel keeps the outline, which drawRect draws a pixel further right and down,
    // inside the swatch.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();
}

}  // namespace spoolmar::dialogs
