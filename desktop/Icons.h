#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

// Pictures drawn by the program itself: card buttons, container kinds and the
// accessories at the ends of a section. Pixmaps are built once and cached.
namespace spoolmar::icons {

// Card buttons, 15 x 15: the collapse button shows CardExpand while the card is
// collapsed and CardCollapse while it is expanded.
enum CardIcon { CardExpand = 0, CardCollapse = 1, CardSettings = 2, CardIconCount = 3 };
QPixmap cardIcon(int index);

// Container kind pictures (0 reel, 1 basket, 2 carousel), square, transparent background.
QPixmap kindIcon(int tipo, int size = 25);

// Images of the tabs: 0 ship view, 1 section, 2 well; 3 + tipo the container kinds.
enum TabIcon { TabShip = 0, TabSection = 1, TabWell = 2, TabKindBase = 3, TabIconCount = 6 };
QIcon tabIcon(int index);

// Accessory icons, 18 in a list: number v + 3k - 1 is value v (1..3) of slot k
// (0 bottom ending, 1 bottom accessory, 2 bottom stiffener, 3 top stiffener,
// 4 top accessory, 5 top ending). Each icon has its slot's size; small ones for
// the compact section view, large ones for the wide one.
constexpr int kAccessoryIcons = 18;
QSize accessorySlotSize(int slot, bool large);
QPixmap accessoryIcon(int index, bool large);

}  // namespace spoolmar::icons
