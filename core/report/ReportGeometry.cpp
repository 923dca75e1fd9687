/*
 * Builds the page geometry for three surfaces: the preview scales the printer's sheet to screen
 * pixels, printing uses the printable area in the printer's own pixels, and forSheet lays out the
 * whole sheet in fixed layout units. All three then place the text block alike: 0.23 in rows, a
 * 0.59 in left margin mirrored on the right, the top 1 in down, and the bottom two rows above the
 * lowest point reached.
 */
#include "core/report/ReportGeometry.h"

#include <algorithm>
#include <cmath>

namespace spoolmar::report {

// Rounded down: at 96 ppi, inch(0.23) is 22.08, so 22.
int ReportGeometry::inch(double x) const { return static_cast<int>(std::floor(ppi * x)); }

namespace {

int truncated(double v) { return static_cast<int>(v); }

}  // namespace

ReportGeometry ReportGeometry::forPreview(const PrinterCaps& printer, int screenPpi)
{
    ReportGeometry g;
    // A screen that reports no resolution is taken as 96 ppi.
    g.ppi = screenPpi > 0 ? screenPpi : 96;
    const double scale = printer.ppi > 0 ? double(g.ppi) / printer.ppi : 1.0;
    g.pageWidth = truncated(printer.physicalWidth * scale);
    g.pageHeight = truncated(printer.physicalHeight * scale);
    g.offsetX = truncated(printer.offsetX * scale);
    g.offsetY = truncated(printer.offsetY * scale);
    g.R = g.inch(0.23);
    // The margin never falls inside the printer's unprintable strip.
    g.L = g.inch(0.59) > g.offsetX ? g.inch(0.59) : g.offsetX;
    g.Rt = g.pageWidth - g.L;
    g.T = g.inch(1) + g.offsetY;
    // The bottom margin is taken as equal to the top offset, two rows above it.
    g.B = truncated((g.pageHeight - g.offsetY) - 2 * g.R);
    return g;
}

ReportGeometry ReportGeometry::forPrinting(const PrinterCaps& printer)
{
    ReportGeometry g;
    g.ppi = printer.ppi > 0 ? printer.ppi : 600;
    g.pageWidth = printer.printableWidth;
    g.pageHeight = printer.printableHeight;
    g.offsetX = printer.offsetX;
    g.offsetY = printer.offsetY;
    g.R = g.inch(0.23);
    // Coordinates here start at the printable corner, so the offset comes off the margin: 0.59 in
    // at 600 ppi is 354, and with offsetX 100 the margin is 254; never below 0.
    g.L = std::max(0, g.inch(0.59) - g.offsetX);
    g.Rt = g.pageWidth - g.L;
    // No offset added, the origin already being the printable top.
    g.T = g.inch(1);
    g.B = truncated(g.pageHeight - 2 * g.R);
    return g;
}

ReportGeometry ReportGeometry::forSheet(const PrinterCaps& printer)
{
    ReportGeometry g;
    g.ppi = kLayoutPpi;
    int printableBottom = 0;
    if (printer.sheetWidthIn > 0 && printer.sheetHeightIn > 0) {
        // Inches are rounded to the nearest unit, not cut: an 8.27 in sheet is 9924 units.
        auto units = [&g](double inches) { return static_cast<int>(std::lround(inches * g.ppi)); };
        g.pageWidth = units(printer.sheetWidthIn);
        g.pageHeight = units(printer.sheetHeightIn);
        g.offsetX = units(printer.printLeftIn);
        g.offsetY = units(printer.printTopIn);
        // Measured from the sheet's top, like every layout coordinate here.
        printableBottom = printer.printHeightIn > 0 ? units(printer.printTopIn + printer.printHeightIn) : 0;
    } else {
        const double scale = printer.ppi > 0 ? double(g.ppi) / printer.ppi : 1.0;
        g.pageWidth = truncated(printer.physicalWidth * scale);
        g.pageHeight = truncated(printer.physicalHeight * scale);
        g.offsetX = truncated(printer.offsetX * scale);
        g.offsetY = truncated(printer.offsetY * scale);
        if (printer.printableHeight > 0)
            printableBottom = truncated((printer.offsetY + printer.printableHeight) * scale);
    }
    // A printer that reports no printable area reaches the whole sheet.
    if (printableBottom <= 0)
        printableBottom = g.pageHeight - g.offsetY;
    g.R = g.inch(0.23);
    g.L = std::max(g.inch(0.59), g.offsetX);
    g.Rt = g.pageWidth - g.L;
    g.T = g.inch(1) + g.offsetY;
    // The nearer of the printable bottom and the sheet less its top offset, minus two rows: at
    // 1200 units a row is 276, so the footer line sits 552 units above it.
    g.B = truncated(std::min(printableBottom, g.pageHeight - g.offsetY) - 2 * g.R);
    return g;
}

}  // namespace spoolmar::report
