#pragma once

namespace spoolmar::report {

// What the report needs to know of a printer (or of a PDF page standing in for
// one), all in the printer's own pixels.
struct PrinterCaps {
    int ppi = 600;             // horizontal pixels per inch
    int physicalWidth = 0;     // the whole sheet
    int physicalHeight = 0;
    int printableWidth = 0;    // the area the printer can reach
    int printableHeight = 0;
    int offsetX = 0;           // corner of that area on the sheet
    int offsetY = 0;
    // The same in inches, exact, when known (0 when not): the sheet's layout then
    // does not depend on the resolution the pixels above were rounded at.
    double sheetWidthIn = 0, sheetHeightIn = 0;
    double printLeftIn = 0, printTopIn = 0, printWidthIn = 0, printHeightIn = 0;
};

// Page geometry of one pass of the layout, in the pixels of the surface drawn on.
// Every length of the layout is given in inches and converted by inch().
struct ReportGeometry {
    int ppi = 96;
    int pageWidth = 0;
    int pageHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    int L = 0;     // left margin
    int Rt = 0;    // right margin
    int T = 0;     // top of the text block
    int B = 0;     // bottom of the text block (footer line)
    double R = 0;  // row height

    int inch(double x) const;

    // Page images covering the whole sheet at the screen's resolution.
    static ReportGeometry forPreview(const PrinterCaps& printer, int screenPpi);
    // The printer's printable area at its own resolution.
    static ReportGeometry forPrinting(const PrinterCaps& printer);

    // Units per inch of the one layout every surface draws: fine enough that whole
    // units lose nothing visible, and the same whatever the surface's resolution.
    static constexpr int kLayoutPpi = 1200;
    // The whole sheet in layout units, the text block where the printer can reach it.
    // The preview, the printer and PDF files draw this one layout scaled to their
    // own pixels, so that they break pages in the same places.
    static ReportGeometry forSheet(const PrinterCaps& printer);
};

}  // namespace spoolmar::report
