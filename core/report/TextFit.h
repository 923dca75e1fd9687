#pragma once
#include <string>
#include <vector>

class Canvas;

// Report texts fitted into the widths they are given, measured on the canvas they
// are drawn on, character by character where a text has to break.
namespace spoolmar::report {

enum class CellMode { Left = 0, Centred = 1, Right = 2, Wrapped = 3 };

// The smallest type the report writes: still readable on paper.
inline constexpr int kMinTextSize = 6;

// A text fitted into a width: its type size and its lines.
struct Fit {
    int size = 8;
    std::vector<std::string> lines;
    bool elided = false;
};

// Each line of a text that does not fit the available width; every character is in
// exactly one line. Lines break at spaces, or after a hyphen or slash (where long
// section numbers and codes break best).
std::vector<std::string> wrapLines(Canvas& canvas, const std::string& text, int available);

// The largest font size from size down to minSize at which the text fits on one
// line; at minSize broken into lines, at most maxLines, the last one shortened with
// an ellipsis when even those are not enough.
Fit fitText(Canvas& canvas, const std::string& text, int width, int size, int minSize, int maxLines);

// The text shortened with an ellipsis to the width in the canvas's font.
std::string elide(Canvas& canvas, const std::string& text, int width);

// Framed cell with the lines of a fit, centred as a block, each line placed by mode.
void drawFitted(Canvas& canvas, const Fit& fit, int left, int top, int right, int bottom, CellMode mode, int inset);

}  // namespace spoolmar::report
