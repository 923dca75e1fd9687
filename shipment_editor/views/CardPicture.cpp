/*
 * Builds what a container card shows and paints it without a widget. cardContent turns a container
 * and its figures into a CardContent. paintCollapsedCard fills the background and draws the frame
 * from a styled look widget, then hands on to paintCardPicture for the title bar, buttons, group
 * box, bars, labels and kind picture. Every part is placed from cardGeometry and drawn through the
 * given widget's style, palette and font, and each part is skipped when it does not reach the
 * needed rectangle. Kind pictures, plain and scaled, are kept in the pixmap cache under one key
 * per kind.
 */
#include "shipment_editor/views/CardPicture.h"

#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QWidget>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/Container.h"
#include "core/support/NumberFormat.h"
#include "desktop/BgrColor.h"
#include "desktop/Icons.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/ViewParts.h"

namespace spoolmar {

namespace {
const QColor kCardColor = bgrColor(0x99CAA9);
}  // namespace

QColor cardTitleNormal() { return bgrColor(0x6B482C); }
QColor cardTitlePressed() { return bgrColor(0xCCA482); }
QColor cardTitleRule() { return bgrColor(0x0000B1); }

QPixmap cardKindIcon(int kind)
{
    // One key per kind lets every card of that kind share one picture; if the cache has dropped
    // it, the picture is built again on the next call.
    const QString key = QStringLiteral("spoolmar-card-kind-%1").arg(kind);
    QPixmap icon;
    if (!QPixmapCache::find(key, &icon)) {
        icon = spoolmar::icons::kindIcon(kind, 50);
        QPixmapCache::insert(key, icon);
    }
    return icon;
}

CardContent cardContent(const Container& c, const ContainerFigures& f)
{
    CardContent k;
    // A container counts as ruled only when a rule is set and its tag equals diamExt as formatReal
    // writes it; a set rule with a different tag keeps the normal title colour and no rule tip.
    const bool ruled = c.rule.rule_set && c.rule.rule_tag == formatReal(c.diamExt);
    k.titleColor = ruled ? cardTitleRule() : cardTitleNormal();
    const QString reasons = invalidReasons(c);
    // The title tip prefers the broken rules; only when there are none does a ruled container show
    // its rule text, otherwise the tip is empty. The box tip carries the broken rules alone.
    k.titleHint = !reasons.isEmpty() ? reasons : ruled ? QString::fromStdString(c.rule.rule_text) : QString();
    k.boxHint = reasons;
    k.title = QString::fromStdString(c.nome) +
              (reasons.isEmpty() ? QString() : QStringLiteral(" (") + qtr("invalid") + QStringLiteral(")"));
    k.boxTitle = QStringLiteral("  ") + QString::fromStdString(c.descr) + QStringLiteral("  ");
    // Only a kReel container gets a clearance figure; any other kind keeps the bare caption.
    k.clearance = c.tipo == kReel ? qtr("Clearance: ") + FigureTexts::clearance(f) : qtr("Clearance: ");
    k.weight = qtr("Weight: ") + FigureTexts::shortWeight(f);
    k.height = qtr("Height: ") + FigureTexts::height(f);
    k.volume = qtr("Volume: ") + FigureTexts::shortVolume(f);
    // Bars are cut to 0..100 whatever figureBar returns, so paintBar never fills past the inside
    // of its border; a value of 130 draws as a full bar.
    k.weightBar = std::clamp(figureBar(f, f.weightPercent), 0, 100);
    k.heightBar = std::clamp(figureBar(f, f.heightPercent), 0, 100);
    k.volumeBar = std::clamp(figureBar(f, f.pctVol), 0, 100);
    k.kind = c.tipo;
    return k;
}

namespace {

// A figure's bar as its style sheet draws it: the light background inside a
// one-pixel border, the chunk filling the inside from the left or the bottom.
void paintBar(QPainter& p, const QRect& r, Qt::Orientation orientation, int position)
{
    p.fillRect(r, bgrColor(0xF0CAA6));
    p.setPen(QColor(0x6d, 0x7f, 0x8c));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QRect inside = r.adjusted(1, 1, -1, -1);
    // The chunk's colour comes from the same barIsRed test that paintLabel uses for the figure's
    // label, so a bar and its text turn red together.
    const QColor chunk = spoolmar::barIsRed(position) ? ColorBar::fullColor() : ColorBar::normalColor();
    if (orientation == Qt::Horizontal) {
        // The fill length is truncated toward zero: the weight bar's inside is 110 pixels, so 50
        // fills 55 pixels and 1 fills 1.
        const int w = static_cast<int>(inside.width() * (position / 100.0));
        p.fillRect(QRect(inside.x(), inside.y(), w, inside.height()), chunk);
    } else {
        const int h = static_cast<int>(inside.height() * (position / 100.0));
        // A vertical bar grows upward: its top is bottom + 1 - h, so its h rows end on the
        // inside's last row; the height bar's inside is 78 pixels, so 50 fills 39.
        p.fillRect(QRect(inside.x(), inside.bottom() + 1 - h, inside.width(), h), chunk);
    }
}

// A label as a plain label sized to its text draws it; a figure's label in its
// bar's colour (position >= 0), else in the card's. `at` gives the label's
// top-left from its size. A label wholly outside `needed` is not laid out.
template <class Place>
void paintLabel(QPainter& p, const QWidget& card, const QString& text, int position, Place at,
                const QRect& needed)
{
    const QFontMetrics fm(card.font());
    // Where a one-line label of any width can stand, a little taller to be safe.
    const int line = fm.height();
    // The zone is worked out before any measuring: at() gets a zero width and one line's height,
    // and the zone spans the box's width with two pixels of slack above and below. A label that
    // cannot reach needed is therefore never measured.
    const QRect zone(at(QSize(0, line)) - QPoint(0, 2), QSize(cardGeometry::kGroupBox.width(), line + 4));
    if (!zone.intersects(needed))
        return;
    // Measured as a label measures itself: without vertical centring, which rounds.
    const QSize size = fm.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size();
    // at() gets the measured size because the placements depend on it; the weight and volume
    // labels sit their own height plus two pixels above their bars.
    const QRect r(at(size), size);
    QPalette pal = card.palette();
    // A negative position (the clearance label passes -1) keeps the card's own text colour.
    if (position >= 0)
        pal.setColor(QPalette::WindowText,
                     spoolmar::barIsRed(position) ? ColorBar::fullColor() : ColorBar::normalColor());
    card.style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter, pal, card.isEnabled(), text,
                               QPalette::WindowText);
}

void paintToolButton(QPainter& p, const QWidget& card, const QRect& r, const QIcon& icon)
{
    QStyleOptionToolButton opt;
    opt.initFrom(&card);
    // Hover and focus are cleared, so the painted button shows neither state whatever the look
    // widget's own state is.
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    opt.rect = QRect(QPoint(0, 0), r.size());
    opt.iconSize = QSize(15, 15);
    opt.icon = icon;
    opt.arrowType = Qt::NoArrow;
    opt.state |= QStyle::State_AutoRaise | QStyle::State_Raised;
    opt.subControls = QStyle::SC_ToolButton;
    opt.activeSubControls = QStyle::SC_None;
    opt.features = QStyleOptionToolButton::None;
    opt.toolButtonStyle = Qt::ToolButtonIconOnly;
    opt.pos = r.topLeft();
    opt.font = card.font();
    p.save();
    // The option's rect starts at the origin and the painter is moved to r instead, then restored,
    // so later drawing stays in the card's coordinates.
    p.translate(r.topLeft());
    card.style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, &card);
    p.restore();
}

}  // namespace

void paintCardPicture(QPainter& p, const QWidget& card, const CardContent& k, const QRect& needed)
{
    namespace g = cardGeometry;

    // Title bar: the name in white bold, room left for the two buttons.
    if (needed.intersects(g::kTitle)) {
        p.fillRect(g::kTitle, k.titleColor);
        QFont titleFont = card.font();
        titleFont.setPointSize(8);
        titleFont.setBold(true);
        p.setFont(titleFont);
        p.setPen(Qt::white);
        // The title gets the bar's width less a 5-pixel margin and 36 pixels for the two buttons:
        // 170 - 5 - 36 = 129 pixels, elided on the right beyond that.
        const int room = g::kTitle.width() - 5 - 36;
        p.drawText(QRect(5, 3, room, g::kTitle.height() - 3), Qt::AlignLeft | Qt::AlignTop,
                   QFontMetrics(titleFont).elidedText(k.title, Qt::ElideRight, room));
        // The card's font is restored because the labels below are measured with card.font() but
        // drawn with the painter's font; left at the bold title font, they would overflow their
        // measured rectangles.
        p.setFont(card.font());
    }
    if (needed.intersects(g::kCollapse))
        paintToolButton(p, card, g::kCollapse, spoolmar::icons::cardIcon(spoolmar::icons::CardExpand));
    if (needed.intersects(g::kSettings))
        paintToolButton(p, card, g::kSettings, spoolmar::icons::cardIcon(spoolmar::icons::CardSettings));
    // Everything after this lies inside the group box, so needed is moved into the box's
    // coordinates once and every remaining part is tested against it.
    if (!needed.intersects(g::kGroupBox))
        return;
    const QRect inBox = needed.translated(-g::kGroupBox.topLeft());

    {
        QStyleOptionGroupBox opt;
        opt.initFrom(&card);
        opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        opt.rect = QRect(QPoint(0, 0), g::kGroupBox.size());
        opt.text = k.boxTitle;
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::AlignLeft;
        opt.subControls = QStyle::SC_GroupBoxFrame;
        opt.features |= QStyleOptionFrame::Flat;
        // The description stands on the box's top edge.
        const QRect labelZone(0, 0, g::kGroupBox.width(), QFontMetrics(card.font()).height() + 4);
        // The label subcontrol is added only when there is a description and needed reaches the
        // strip along the top edge, which is one line plus four pixels high.
        if (!opt.text.isEmpty() && inBox.intersects(labelZone))
            opt.subControls |= QStyle::SC_GroupBoxLabel;
        opt.textColor = QColor(card.style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &opt, &card));
        // A long description is cut at the box's edge, as the box's own widget cuts it.
        p.save();
        p.translate(g::kGroupBox.topLeft());
        // The clip keeps a long description from running past the box's edge.
        p.setClipRect(opt.rect);
        card.style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, &card);
        p.restore();
    }
    p.save();
    p.translate(g::kGroupBox.topLeft());
    paintBar(p, g::kWeightBar, Qt::Horizontal, k.weightBar);
    paintBar(p, g::kVolumeBar, Qt::Horizontal, k.volumeBar);
    paintBar(p, g::kHeightBar, Qt::Vertical, k.heightBar);
    p.fillRect(g::kUnderline, Qt::black);
    const int barBottom = g::kHeightBar.y() + g::kHeightBar.height();
    paintLabel(
        p, card, k.weight, k.weightBar,
        [](QSize s) { return QPoint(g::kWeightBar.x(), g::kWeightBar.y() - 2 - s.height()); }, inBox);
    paintLabel(
        p, card, k.volume, k.volumeBar,
        [](QSize s) { return QPoint(g::kVolumeBar.x(), g::kVolumeBar.y() - 2 - s.height()); }, inBox);
    paintLabel(
        p, card, k.height, k.heightBar,
        [barBottom](QSize s) {
            return QPoint(g::kHeightBar.x() + g::kHeightBar.width() + 2, barBottom - s.height());
        },
        inBox);
    paintLabel(
        p, card, k.clearance, -1, [barBottom](QSize) { return QPoint(g::kHeightBar.x(), barBottom + 6); }, inBox);
    // The cache is consulted only when needed reaches the kind rectangle.
    const QPixmap icon = inBox.intersects(g::kKind) ? cardKindIcon(k.kind) : QPixmap();
    if (!icon.isNull()) {
        // Scaled once per kind, as the live card's label scales its picture.
        const QString key = QStringLiteral("spoolmar-card-kind-scaled-%1").arg(k.kind);
        QPixmap scaled;
        if (!QPixmapCache::find(key, &scaled)) {
            // Smooth scaling runs once per kind and the result is cached under its own key, so
            // repaints reuse the scaled picture.
            scaled = icon.scaled(g::kKind.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            QPixmapCache::insert(key, scaled);
        }
        p.drawPixmap(g::kKind, scaled);
    }
    p.restore();
}

void styleCard(QFrame& card)
{
    // Auto-filled background and a plain box frame: paintCollapsedCard rebuilds both from these
    // settings when it paints with the look widget.
    card.setAutoFillBackground(true);
    QPalette pal = card.palette();
    pal.setColor(QPalette::Window, kCardColor);
    pal.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    card.setPalette(pal);
    card.setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont cardFont = card.font();
    cardFont.setPointSize(7);
    card.setFont(cardFont);
}

void paintCollapsedCard(QPainter& p, const QFrame& look, QSize size, const CardContent& content,
                        const QRect& needed)
{
    const QRect r(QPoint(0, 0), size);
    // The background is the Window colour that styleCard sets on the look.
    p.fillRect(r, look.palette().color(QPalette::Window));
    // The frame as the card's own QFrame draws it.
    QStyleOptionFrame frame;
    frame.initFrom(&look);
    frame.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    frame.rect = r;
    frame.frameShape = QFrame::Box;
    // Line widths are read from the look, so the painted frame follows whatever styleCard set on
    // it.
    frame.lineWidth = look.lineWidth();
    frame.midLineWidth = look.midLineWidth();
    look.style()->drawControl(QStyle::CE_ShapedFrame, &frame, &p, &look);
    paintCardPicture(p, look, content, needed);
}

}  // namespace spoolmar
