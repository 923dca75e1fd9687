#pragma once
#include "core/draw/Canvas.h"

namespace spoolmar {

// The pictograms of the accessories at a section's ends, drawn as lines and shapes
// so that they stay sharp at any size: the same drawing makes the window's icons
// and the report's printed pictograms.
//
// Pictogram 3 * family + value - 1: family 0 endings (handling head, pull-in head,
// umbilical handling), 1 fittings (end fitting, G-lock, armour pot), 2 stiffeners
// (bend restrictor, bend stiffener, I-tube). Each is drawn with the pipe coming in
// from the left and the section's end to the right; mirrored, the other way round.
class AccessoryPictogram {
public:
    static constexpr int kCount = 9;

    // The pictogram an accessory position (0 bottom ending, 1 bottom fitting,
    // 2 bottom stiffener, 3 top stiffener, 4 top fitting, 5 top ending) shows for
    // value 1 to 3; -1 for any other position or value.
    static int forPosition(int position, int value);
    // Bottom-end pictograms are mirrored so that their outer side faces the bottom
    // end of the pipe bar.
    static bool mirroredAt(int position) { return position >= 0 && position < 3; }

    // The size in pixels the drawing is designed for: endings are narrower than the
    // rest; detailed is the wide section view's drawing.
    static int designWidth(int pictogram, bool detailed);
    static int designHeight(bool detailed) { return detailed ? 33 : 11; }

    // Draws pictogram i stretched over the box from (x1, y1) to (x2, y2), right and
    // bottom edges excluded. The pictogram stands on the pipe bar and covers it, so it
    // draws its own piece of pipe; the background is left as it is. Detailed adds the
    // small parts and heavier lines of the large icons. An unknown pictogram or an
    // empty box draws nothing. Leaves the canvas's pen and brush as they were.
    static void draw(Canvas& canvas, int pictogram, int x1, int y1, int x2, int y2, bool mirrored,
                     bool detailed);
};

}  // namespace spoolmar
