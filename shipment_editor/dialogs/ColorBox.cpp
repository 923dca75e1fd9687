/*
 * Provides a combo box of colour swatches. Row 0 is a custom colour and the named kColors entries
 * follow it, one row higher than their table index. The current index and last_, the last row that
 * held a colour, move together through setColor, setCustom and chosen. When the user picks the
 * custom row, the colour dialog opens, and a cancel goes back to last_. Colours are handled as
 * 0xBBGGRR values, converted to QColor by bgrColor and back by bgrOf.
 */
#include "shipment_editor/dialogs/ColorBox.h"

#include <iterator>

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "desktop/BgrColor.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::dialogs {

namespace {

struct NamedColor {
    int32_t bgr;
    const char* name;
};

// Index 0 is the custom colour.
constexpr NamedColor kColors[] = {
    {0x000000, "Black"},  {0x000080, "Maroon"},      {0x008000, "Green"},  {0x008080, "Olive"},
    {0x800000, "Navy"},   {0x800080, "Purple"},      {0x808000, "Teal"},   {0x808080, "Gray"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},         {0x00FF00, "Lime"},   {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"},     {0xFFFFFF, "White"},  {0xC0DCC0, "Money Green"},
    {0xF0FBFF, "Cream"},  {0xA4A0A0, "Medium Gray"},
};
// Table index of the "White" entry; its combo row is one higher.
constexpr int kWhite = 14;

QIcon swatch(int32_t bgr)
{
    // A 22×14 pixmap filled with the colour and outlined in black, so that white stays visible
    // against a white list.
    QPixmap p(22, 14);
    p.fill(bgrColor(static_cast<uint32_t>(bgr)));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, p.width() - 1, p.height() - 1);
    return QIcon(p);
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addItem(swatch(custom_), QString());
    for (const NamedColor& c : kColors)
        addItem(swatch(c.bgr), QString());
    // White by default; last_ is seeded so that a cancelled first custom pick returns to it.
    setCurrentIndex(kWhite + 1);
    last_ = currentIndex();
    retranslate();
    // activated fires only on user choice, not on setCurrentIndex, so programmatic selection never
    // opens the colour dialog.
    connect(this, &QComboBox::activated, this, &ColorBox::chosen);
}

void ColorBox::retranslate()
{
    setItemText(0, qtr("Custom..."));
    for (int i = 0; i < static_cast<int>(std::size(kColors)); ++i)
        setItemText(i + 1, qtr(kColors[i].name));
    // Wide enough for the longest name of the language now in use.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    // The 48 pixels leave room for the drop-down arrow and the padding beyond the text and the
    // icon.
    setMinimumWidth(widest + iconSize().width() + 48);
}

int32_t ColorBox::color() const
{
    const int i = currentIndex();
    // Row 0, or no row at all (-1), reads as the custom colour.
    if (i <= 0)
        return custom_;
    return kColors[i - 1].bgr;
}

void ColorBox::setColor(int32_t bgr)
{
    // A colour that equals a named entry selects that entry; any other is shown in row 0.
    for (int i = 0; i < static_cast<int>(std::size(kColors)); ++i)
        if (kColors[i].bgr == bgr) {
            setCurrentIndex(i + 1);
            last_ = i + 1;
            return;
        }
    setCustom(bgr);
}

void ColorBox::setCustom(int32_t bgr)
{
    custom_ = bgr;
    setItemIcon(0, swatch(bgr));
    setCurrentIndex(0);
    last_ = 0;
}

void ColorBox::chosen(int index)
{
    // A named row needs no dialog; it only becomes the row to return to.
    if (index != 0) {
        last_ = index;
        return;
    }
    // Seeds the dialog with the custom colour, or otherwise with the named colour of last_;
    // max(last_, 1) keeps the table index at 0 or above.
    const QColor start = bgrColor(static_cast<uint32_t>(color() == custom_ ? custom_ : kColors[std::max(last_, 1) - 1].bgr));
    const QColor picked = QColorDialog::getColor(start, this);
    if (!picked.isValid()) {
        setCurrentIndex(last_);  // the dialog was cancelled: the colour stays
        return;
    }
    setCustom(static_cast<int32_t>(bgrOf(picked)));
}

}  // namespace spoolmar::dialogs
