#pragma once
#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QString>

class Container;
class QFrame;
class QPainter;
class QWidget;

namespace spoolmar {

struct ContainerFigures;

// Where the parts of a container card stand: on the card, and for the figures
// inside the group box. The live parts and the picture of a card not yet
// touched are placed from the same figures, so the two cannot drift apart.
namespace cardGeometry {
constexpr int kWidth = 170;
constexpr int kCollapsedHeight = 154;
constexpr QRect kTitle{0, 0, kWidth, 19};
constexpr QRect kCollapse{kWidth - 17, 3, 15, 15};
constexpr QRect kSettings{kWidth - 34, 3, 15, 15};
constexpr QRect kGroupBox{5, 22, 156, 126};
// Inside the group box.
constexpr QRect kWeightBar{33, 36, 112, 10};
constexpr QRect kVolumeBar{33, 68, 112, 10};
constexpr QRect kHeightBar{9, 21, 10, 80};
constexpr QRect kUnderline{kHeightBar.x(), kHeightBar.y() + kHeightBar.height(), 65, 1};
constexpr QRect kKind{kWeightBar.x() + kWeightBar.width() - 30, kCollapsedHeight - 65, 25, 25};
// On the card again: the section list and the grip under it, seen only expanded.
constexpr QRect kSections{5, kGroupBox.y() + kGroupBox.height() + 7, 160, 195};
constexpr QRect kGrip{2, kSections.y() + kSections.height(), kWidth - 4, 8};
}  // namespace cardGeometry

// What a card shows of its container, worked out once for the live parts and
// for the picture alike.
struct CardContent {
    QString title;       // the name, with "(invalid)" when a rule is broken
    QColor titleColor;   // normal, or the colour of a container with a rule
    QString titleHint;   // the broken rules, or the rule's text
    QString boxHint;     // the broken rules
    QString boxTitle;    // the description
    QString weight, volume, height, clearance;
    int weightBar = 0, volumeBar = 0, heightBar = 0;
    int kind = 0;
};

// From the container's settings (name, rule) and its figures.
CardContent cardContent(const Container& c, const ContainerFigures& f);
QColor cardTitleNormal();
QColor cardTitlePressed();
QColor cardTitleRule();
// The kind's picture, one per kind shared by every card.
QPixmap cardKindIcon(int kind);

// Paints a collapsed card as its live parts would draw it, over the card's
// own frame and background: the picture every card shows until the mouse
// comes to it. `card` gives the style, palette and fonts. Only the parts that
// reach into `needed` (on the card) are drawn: of a card mostly hidden under
// others, little is laid out.
void paintCardPicture(QPainter& p, const QWidget& card, const CardContent& content,
                      const QRect& needed = QRect(0, 0, cardGeometry::kWidth, cardGeometry::kCollapsedHeight));

// The card's own look: background, frame, text colour and font. A live card
// and the widget that lends painted cards their look are both given it.
void styleCard(QFrame& card);
// Paints a whole collapsed card of the given size at the origin: background
// and frame as a card styled by styleCard draws them, then the picture (the
// parts that reach into `needed`).
void paintCollapsedCard(QPainter& p, const QFrame& look, QSize size, const CardContent& content,
                        const QRect& needed);

}  // namespace spoolmar
