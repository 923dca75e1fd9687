#pragma once
#include <string>
#include <vector>

#include "core/draw/Canvas.h"
#include "core/report/ReportFigures.h"
#include "core/report/ReportJob.h"
#include "core/report/ReportPager.h"
#include "core/report/TableColumns.h"

class Container;
struct Tramo;

namespace spoolmar::report {

// The tables of sections: each container's, under its title, figures and warnings,
// and the sections not yet stowed; rows continue on the next pages under their
// title and column header again.
class SectionTables {
public:
    SectionTables(ReportPager& pager, const ReportJob& job, const ReportFigures& figures, const TableColumns& columns)
        : p_(pager), g_(pager.g), job_(job), figures_(figures), cols_(columns)
    {
    }
    // Both stop once the pager has finished.
    void layoutContainers();
    void layoutUnstowed();

private:
    struct Row;
    void drawSummaryBar(const Container& c);
    // Warnings in red under the summary bar, over the table's width; returns their height.
    int drawWarnings(const std::vector<std::string>& texts, bool draw);
    int columnHeaderHeight();
    void drawColumnHeader();
    // The column header at the top of a page the table continues on.
    void repeatColumnHeader();
    // The cells of a section's row fitted into their columns, measured, not drawn.
    Row prepareRow(const Tramo& t, int index, bool bent);
    // Draws a row; a row taller than a page continues on the next ones. keepBelow: room
    // the row leaves under it on its page (for the totals row after the last one).
    void drawRow(const Row& row, const Tramo& t, bool shaded, int keepBelow = 0);
    void drawRowPart(const Row& row, const Tramo& t, bool shaded, bool first, size_t from, size_t lines, int height);
    // The sum of the rows as printed, and what the container's weight adds to it.
    void drawTotalsRow(const std::vector<const Tramo*>& sections, const Container* c);
    void drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom);

    ReportPager& p_;
    const ReportGeometry& g_;
    const ReportJob& job_;
    const ReportFigures& figures_;
    const TableColumns& cols_;
    int headerHeight_ = 0;  // of the column header, once measured
};

}  // namespace spoolmar::report
