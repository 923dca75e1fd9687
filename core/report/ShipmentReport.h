#pragma once
#include <string>
#include <vector>

#include "core/report/ReportGeometry.h"
#include "core/report/ReportSurface.h"

class Canvas;
class Carregamento;
class Container;
struct Tramo;

namespace spoolmar::report {

// What a report prints: the containers of the shipment report (a table of their
// sections) and of the side view report (a page each), both in ship order.
struct ReportJob {
    const Carregamento* shipment = nullptr;
    std::vector<Container*> tableList;
    std::vector<Container*> sideViewList;
    int copies = 1;
    bool drawImage = false;  // the customer's image in the page header
};

enum class CellMode { Left = 0, Centred = 1, Right = 2, Wrapped = 3 };

// The paged layout of the shipment report, the one place that decides what goes
// where; the preview, the printer, PDF files and the command line all draw it.
class ShipmentReport {
public:
    ShipmentReport(const ReportJob& job, const ReportImages& images);

    // Lays out the table pages and then the side view pages on the surface and
    // returns the number of pages. The footers read "page/totalPages"; with
    // totalPages 0 (not known yet) no page number is written, and the caller
    // writes them afterwards with drawPageNumber.
    int layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages);
    static void drawPageNumber(Canvas& canvas, const ReportGeometry& geometry, int page, int totalPages);

    // A framed cell with its text. In wrapped mode the text breaks into lines; with
    // measureOnly set nothing is drawn and only the measurement is taken.
    void drawCell(Canvas& canvas, const std::string& text, int left, int top, int right, int bottom,
                  CellMode mode, int inset);
    bool measureOnly = false;
    // Results of the last wrapped cell: full lines (the last, partial, line not
    // counted) and their height.
    int fullLines = 0;
    int extraHeight = 0;
    // The lines of the last wrapped cell, for the row above to know what was written.
    std::vector<std::string> lastLines;

    // Each line of a text that does not fit the available width; every character is in
    // exactly one line. Lines break at spaces, or after a hyphen or slash (where long
    // section numbers and codes break best). Widths are measured on the canvas,
    // character by character.
    static std::vector<std::string> wrapLines(Canvas& canvas, const std::string& text, int available);

    // A text fitted into a width: the largest font size from size down to minSize at
    // which it fits on one line; at minSize broken into lines, at most maxLines, the
    // last one shortened with an ellipsis when even those are not enough.
    struct Fit {
        int size = 8;
        std::vector<std::string> lines;
        bool elided = false;
    };
    static Fit fitText(Canvas& canvas, const std::string& text, int width, int size, int minSize, int maxLines);
    // The text shortened with an ellipsis to the width in the canvas's font.
    static std::string elide(Canvas& canvas, const std::string& text, int width);
    // The smallest type the report writes: still readable on paper.
    static constexpr int kMinTextSize = 6;

private:
    Canvas& newPage();
    void drawHeaderBand(Canvas& c);
    void layoutTable();
    void layoutSideView();
    void drawContainerTitle(const Container& c, bool continued);
    void drawSummaryBar(const Container& c);
    int columnHeaderHeight();
    void drawColumnHeader();
    void drawRow(const Container& c, const Tramo& t, int index, int count);
    void drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom);
    // The container's figure with its section labels placed clear of it and of each
    // other; labels that find no room go on pages of their own after it.
    void drawSideViewFigure(Container& c);
    // Framed cell with the lines of a fit, centred as a block, each line placed by mode.
    void drawFitted(Canvas& canvas, const Fit& fit, int left, int top, int right, int bottom, CellMode mode,
                    int inset);

    ReportJob job_;
    ReportImages images_;
    ReportSurface* surface_ = nullptr;
    Canvas* canvas_ = nullptr;
    ReportGeometry g_;
    int totalPages_ = 0;
    int pageCounter_ = 0;
    int y_ = 0;
    bool drawing_ = false;  // the current page is drawn, not only measured
    int headerHeight_ = 0;  // of the column header, once measured
};

// Column widths of the table, in inches; they add up to the summary bar's 7.08.
inline constexpr double kColumnWidths[9] = {0.85, 0.53, 0.58, 1.1, 0.78, 0.39, 0.39, 1.1, 1.36};

}  // namespace spoolmar::report
