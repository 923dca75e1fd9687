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
    // exactly one line. Widths are measured on the canvas, character by character.
    static std::vector<std::string> wrapLines(Canvas& canvas, const std::string& text, int available);

private:
    Canvas& newPage();
    void layoutTable();
    void layoutSideView();
    void drawContainerTitle(const Container& c);
    void drawSummaryBar(const Container& c);
    void drawColumnHeader();
    void drawRow(const Tramo& t, int index, int count);
    void drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom);

    ReportJob job_;
    ReportImages images_;
    ReportSurface* surface_ = nullptr;
    Canvas* canvas_ = nullptr;
    ReportGeometry g_;
    int totalPages_ = 0;
    int pageCounter_ = 0;
    int y_ = 0;
};

// Column widths of the table, in inches; they add up to the summary bar's 7.08.
inline constexpr double kColumnWidths[9] = {0.85, 0.53, 0.58, 1.1, 0.78, 0.39, 0.39, 1.1, 1.36};

}  // namespace spoolmar::report
