#pragma once
#include <string>
#include <vector>

#include "core/report/TextFit.h"

class Canvas;

namespace spoolmar::report {

// A framed cell of the report with its text, and what the last wrapped one measured.
class ReportCell {
public:
    // A framed cell with its text. In wrapped mode the text breaks into lines; with
    // measureOnly set nothing is drawn and only the measurement is taken.
    void drawCell(Canvas& canvas, const std::string& text, int left, int top, int right, int bottom, CellMode mode,
                  int inset);
    bool measureOnly = false;
    // Results of the last wrapped cell: full lines (the last, partial, line not
    // counted) and their height.
    int fullLines = 0;
    int extraHeight = 0;
    // The lines of the last wrapped cell, for the row above to know what was written.
    std::vector<std::string> lastLines;
};

}  // namespace spoolmar::report
