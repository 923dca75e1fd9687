// The accessory pictograms drawn as shapes, for the window's icons and the report.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "core/draw/AccessoryPictogram.h"
#include "core/draw/RecordingCanvas.h"

using spoolmar::AccessoryPictogram;
using Op = RecordingCanvas::Op;

namespace {

// Left, top, right and bottom of a call's shape.
std::tuple<int, int, int, int> bounds(const RecordingCanvas::Call& call)
{
    // A polygon has no corner fields, so its bounds are the extremes of its points, which must not
    // be empty. Every other op is taken by its two corners, in either order.
    if (call.op == Op::Polygon) {
        int l = call.points.front().x, r = l, t = call.points.front().y, b = t;
        for (const auto& p : call.points) {
            l = std::min(l, p.x);
            r = std::max(r, p.x);
            t = std::min(t, p.y);
            b = std::max(b, p.y);
        }
        return {l, t, r, b};
    }
    return {std::min(call.x1, call.x2), std::min(call.y1, call.y2), std::max(call.x1, call.x2),
            std::max(call.y1, call.y2)};
}

// The pen and brush are set to distinctive values before drawing, so a test can check that the
// pictogram leaves them as it found them.
RecordingCanvas drawn(int pictogram, int x1, int y1, int x2, int y2, bool mirrored, bool detailed)
{
    RecordingCanvas cv;
    cv.pen = Pen{0x123456, 3, PenStyle::psDash};
    cv.brush = Brush{0x654321, BrushStyle::bsSolid};
    AccessoryPictogram::draw(cv, pictogram, x1, y1, x2, y2, mirrored, detailed);
    return cv;
}

}  // namespace

// Each pictogram is drawn in both sizes, 9 by 11 and 640 by 90, with every flag combination. It
// may use no bitmap or text calls, and every call must lie within the box, edges included.
// FillRect calls are not counted, so at least one other shape is required.
TEST(AccessoryPictogram, EachIsShapesInsideItsBoxAndLeavesPenAndBrush)
{
    // Small boxes (an icon's pixels) and large ones (a printed cell at 1200 dpi).
    for (const bool detailed : {false, true})
        for (const bool mirrored : {false, true})
            for (const auto& [x1, y1, x2, y2] : {std::tuple{0, 0, 9, 11}, std::tuple{100, 200, 740, 290}}) {
                for (int i = 0; i < AccessoryPictogram::kCount; ++i) {
                    SCOPED_TRACE(::testing::Message() << "pictogram " << i << (detailed ? " detailed" : "")
                                                      << (mirrored ? " mirrored" : "") << " in " << x2 - x1);
                    RecordingCanvas cv = drawn(i, x1, y1, x2, y2, mirrored, detailed);
                    int shapes = 0;
                    for (const auto& call : cv.calls) {
                        EXPECT_NE(call.op, Op::Draw);
                        EXPECT_NE(call.op, Op::StretchDraw);
                        EXPECT_NE(call.op, Op::Text);
                        if (call.op != Op::FillRect)
                            ++shapes;
                        const auto [l, t, r, b] = bounds(call);
                        EXPECT_GE(l, x1);
                        EXPECT_LE(r, x2);
                        EXPECT_GE(t, y1);
                        EXPECT_LE(b, y2);
                    }
                    EXPECT_GT(shapes, 0) << "more than its piece of pipe";
                    EXPECT_EQ(cv.pen, (Pen{0x123456, 3, PenStyle::psDash}));
                    EXPECT_EQ(cv.brush, (Brush{0x654321, BrushStyle::bsSolid}));
                }
            }
}

// Both drawings must make the same calls in the same order, each with its horizontal span
// reflected about the box's centre and its vertical span unchanged. differs must end true, because
// a left-right symmetric pictogram would pass the reflection checks without being mirrored.
TEST(AccessoryPictogram, MirroredIsTheSameDrawingTurnedLeftForRight)
{
    const int x1 = 100, x2 = 740;
    for (int i = 0; i < AccessoryPictogram::kCount; ++i) {
        const RecordingCanvas plain = drawn(i, x1, 0, x2, 90, false, false);
        const RecordingCanvas turned = drawn(i, x1, 0, x2, 90, true, false);
        ASSERT_EQ(plain.calls.size(), turned.calls.size()) << i;
        bool differs = false;
        for (size_t k = 0; k < plain.calls.size(); ++k) {
            const auto [l, t, r, b] = bounds(plain.calls[k]);
            const auto [ml, mt, mr, mb] = bounds(turned.calls[k]);
            // With x1 100 and x2 740, a call spanning 150 to 300 must mirror to 540 to 690; the
            // tolerance of 1 allows for rounding.
            EXPECT_NEAR(ml, x1 + x2 - r, 1) << i;
            EXPECT_NEAR(mr, x1 + x2 - l, 1) << i;
            EXPECT_EQ(mt, t);
            EXPECT_EQ(mb, b);
            // The thin end of a cone has the bounds of the thick one: the corners tell them apart.
            differs = differs || ml != l || turned.calls[k].points != plain.calls[k].points;
        }
        EXPECT_TRUE(differs) << "pictogram " << i << " is not symmetric";
    }
}

// A pictogram's signature is the list of its calls' bounds in one 190 by 110 box. The set reaches
// kCount entries only if no two pictograms give the same list.
TEST(AccessoryPictogram, TheNineDrawingsDifferAndLineWidthsGrowWithTheBox)
{
    std::set<std::vector<std::tuple<int, int, int, int>>> seen;
    for (int i = 0; i < AccessoryPictogram::kCount; ++i) {
        std::vector<std::tuple<int, int, int, int>> shape;
        for (const auto& call : drawn(i, 0, 0, 190, 110, false, false).calls)
            shape.push_back(bounds(call));
        seen.insert(shape);
    }
    EXPECT_EQ(seen.size(), size_t(AccessoryPictogram::kCount));

    // An outline a tenth of a design pixel wide on a box ten times the design size.
    int widest = 0;
    // Only calls with a visible pen count, and FillRect calls are skipped.
    for (const auto& call : drawn(0, 0, 0, 90, 110, false, false).calls)
        if (call.pen.style != PenStyle::psClear && call.op != Op::FillRect)
            widest = std::max(widest, call.pen.width);
    EXPECT_GE(widest, 10);

    // On a page whose pens count device pixels at half the layout's resolution, the
    // same lines take half as many pens' pixels: the printed pictogram keeps its look.
    struct CoarsePens : RecordingCanvas {
        double penWidthPerUnit() const override { return 0.5; }
    } coarse;
    // With penWidthPerUnit at 0.5, a widest width of 12 in the first drawing must come out between
    // 5 and 7 here.
    AccessoryPictogram::draw(coarse, 0, 0, 0, 90, 110, false, false);
    int coarseWidest = 0;
    for (const auto& call : coarse.calls)
        if (call.pen.style != PenStyle::psClear && call.op != Op::FillRect)
            coarseWidest = std::max(coarseWidest, call.pen.width);
    EXPECT_NEAR(coarseWidest, widest / 2.0, 1);
}

// In the listed pairs, positions within 0 to 5 with values within 1 to 3 name a pictogram. A value
// of 0 or 4, or a position of -1 or 6, gives -1. Positions 0 to 2 draw mirrored and 3 to 5 do not,
// and designWidth is pinned to 9 and 57 for the two argument pairs given.
TEST(AccessoryPictogram, PositionsAndValuesPickTheFamily)
{
    struct Case {
        int position, value, pictogram;
    };
    const Case cases[] = {{0, 1, 0}, {5, 3, 2}, {1, 2, 4}, {4, 1, 3}, {2, 3, 8}, {3, 1, 6},
                          {0, 0, -1}, {0, 4, -1}, {-1, 1, -1}, {6, 1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(AccessoryPictogram::forPosition(c.position, c.value), c.pictogram)
            << c.position << " " << c.value;
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(AccessoryPictogram::mirroredAt(p), p < 3) << p;
    EXPECT_EQ(AccessoryPictogram::designWidth(0, false), 9);
    EXPECT_EQ(AccessoryPictogram::designWidth(3, true), 57);
}

// An index of -1 or 9, or a box of zero width or zero height, must record no call at all.
TEST(AccessoryPictogram, UnknownPictogramOrEmptyBoxDrawsNothing)
{
    for (const auto& [i, x2, y2] : {std::tuple{-1, 90, 110}, std::tuple{9, 90, 110}, std::tuple{0, 0, 110},
                                    std::tuple{0, 90, 0}})
        EXPECT_TRUE(drawn(i, 0, 0, x2, y2, false, false).calls.empty()) << i << " " << x2 << " " << y2;
}
