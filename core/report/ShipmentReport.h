#pragma once
#include <functional>
#include <memory>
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

class LabelSeparatingCanvas;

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
    bool unstowed = true;    // after the tables, the sections not yet stowed
    bool summary = false;    // first, a table of every container of the ship with its totals
    bool legend = false;     // after the tables, what the well colours and pictograms stand for
    std::string author;      // who issues it, in a PDF's metadata; none when empty
    bool cover = false;      // first of all, the cover page of the shipment's document
};

// The paged layout of the shipment report, the one place that decides what goes
// where; the preview, the printer, PDF files and the command line all draw it.
class ShipmentReport {
public:
    ShipmentReport(const ReportJob& job, const ReportImages& images);
    ~ShipmentReport();

    // Lays out the table pages and then the side view pages on the surface and
    // returns the number of pages. The footers read "page/totalPages"; with
    // totalPages 0 (not known yet) no page number is written, and the caller
    // writes them afterwards with drawPageNumber.
    int layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages);
    static void drawPageNumber(Canvas& canvas, const ReportGeometry& geometry, int page, int totalPages);

private:
    struct Row;
    Canvas& newPage();
    void drawHeaderBand(Canvas& c);
    void layoutColumns();
    void layoutTable();
    void layoutUnstowed();
    void layoutSummary();
    // The cover: title, the client's references, signatures and the revision history.
    void layoutCover();
    struct CoverCell;
    // A row of framed cells over the cover's width, texts wrapped in their cells; a
    // row that does not fit opens a page (onNewPage then writes what goes above it).
    void drawCoverRow(const std::vector<CoverCell>& cells, int minHeight, const std::function<void()>& onNewPage);
    // What the colours of the drawings and the pictograms of the tables stand for.
    void layoutLegend();
    void layoutSideView();
    // One row of the summary table: texts by column, bold for totals.
    void drawSummaryRow(const std::vector<std::string>& cells, Color colour, bool bold);
    void drawSummaryHeader();
    // A title tab over the table; returns its height. Measured only when not drawn.
    int drawTitle(const std::string& title, bool draw);
    void drawSummaryBar(const Container& c);
    // Warnings in red under the summary bar, over the table's width; returns their height.
    int drawWarnings(const std::vector<std::string>& texts, bool draw);
    int columnHeaderHeight();
    void drawColumnHeader();
    // The cells of a section's row fitted into their columns, measured, not drawn.
    Row prepareRow(const Tramo& t, int index, bool bent);
    // Draws a row; a row taller than a page continues on the next ones. keepBelow: room
    // the row leaves under it on its page (for the totals row after the last one).
    void drawRow(const Row& row, const Tramo& t, bool shaded, int keepBelow = 0);
    void drawRowPart(const Row& row, const Tramo& t, bool shaded, bool first, size_t from, size_t lines, int height);
    // A new page continuing the table under way: its title again and the column header.
    void continueTable();
    // The sum of the rows as printed, and what the container's weight adds to it.
    void drawTotalsRow(const std::vector<const Tramo*>& sections, const Container* c);
    void drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom);
    // The container's figure with its section labels beside it; labels that find no
    // room continue beside the figure drawn again on the next pages.
    // overFirstFigure: what is written over the first figure once it is drawn.
    void drawSideViewFigure(Container& c, int bandTop, std::function<void()> overFirstFigure = {});
    // The container's figure on the page under bandTop, its section labels held back;
    // continued: on a page going on with its labels, under their title.
    std::unique_ptr<LabelSeparatingCanvas> drawFigure(Container& c, Canvas& out, int bandTop, bool continued);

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
    int columns_[10] = {};  // widths of the table's columns on this page
    int tableWidth_ = 0;
    int barWidth_ = 0;  // of the summary bar
    bool summaryTable_ = false;  // the table under way is the summary
    std::string tableTitle_;  // of the table under way, for the pages it continues on
};

// Column widths of the table, in inches; they add up to the summary bar's 7.08. The
// first holds the section's index in stowing order, the number its side view labels
// give it. A wider page gives its extra width to the observations.
inline constexpr int kColumnCount = 10;
inline constexpr int kObservationColumn = 8;
inline constexpr double kColumnWidths[kColumnCount] = {0.28, 0.8, 0.53, 0.58, 0.95, 0.7, 0.39, 0.39, 1.1, 1.36};

}  // namespace spoolmar::report
