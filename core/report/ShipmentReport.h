#pragma once
#include <string>
#include <vector>

#include "core/calc/ShipmentFigures.h"
#include "core/report/ReportGeometry.h"
#include "core/report/ReportSurface.h"
#include "core/report/TextFit.h"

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
    // The shipment's figures as its document keeps them; every figure printed
    // comes from here. Without them the report computes them once.
    const ShipmentFigures* figures = nullptr;
};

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

    // The figures of a container of the job's shipment.
    const ContainerFigures& figuresOf(const Container& c) const;
    const ShipmentFigures& allFigures() const;

    ReportJob job_;
    ShipmentFigures ownFigures_;  // when the job brings none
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
