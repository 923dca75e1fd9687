/*
 * Draws a framed cell whose text sits left, centred, right or wrapped, all vertically centred.
 * Only the wrapped mode records lastLines, fullLines and extraHeight, honours measureOnly and then
 * clears it; the other modes always draw and leave these untouched.
 */
#include "core/report/ReportCell.h"

#include "core/draw/Canvas.h"
#include "core/report/ReportDrawing.h"

namespace spoolmar::report {

void ReportCell::drawCell(Canvas& canvas, const std::string& text, int left, int top, int right, int bottom,
                          CellMode mode, int inset)
{
    const int h = canvas.TextHeight(text);
    const int w = canvas.TextWidth(text);
    // Centring uses the text's height as one line, whatever the mode.
    const int textTop = top + (bottom - top - h) / 2;
    switch (mode) {
    case CellMode::Left:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(left + inset, textTop, text);
        return;
    case CellMode::Centred:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(left + (right - left - w) / 2, textTop, text);
        return;
    case CellMode::Right:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(right - w - inset, textTop, text);
        return;
    case CellMode::Wrapped:
        break;
    }

    // Wrapped text keeps one and a half insets on each side.
    const int available = right - left - 3 * inset;
    const int x = trunc(left + 1.5 * inset);
    if (w <= available) {
        if (!measureOnly) {
            canvas.Rectangle(left, top, right, bottom);
            canvas.TextOut(x, textTop, text);
        }
        lastLines = {text};
        fullLines = 0;
        extraHeight = 0;
    } else {
        lastLines = wrapLines(canvas, text, available);
        const int n = static_cast<int>(lastLines.size()) - 1;
        if (!measureOnly) {
            canvas.Rectangle(left, top, right, bottom);
            // The block of n + 1 lines is centred on the cell: with h 20, n 2 and a cell from 0 to
            // 100, blockTop is 30 and the lines start at 20, 40 and 60, filling 20 to 80.
            const int blockTop = top + (bottom - top - h * n) / 2;
            for (int i = 0; i <= n; ++i)
                canvas.TextOut(x, blockTop - h / 2 + h * i, lastLines[static_cast<size_t>(i)]);
        }
        fullLines = n;
        extraHeight = n * h;
    }
    // Cleared after every wrapped cell, so each measurement has to set it again.
    measureOnly = false;
}

}  // namespace spoolmar::report
