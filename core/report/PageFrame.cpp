#include "core/report/PageFrame.h"

#include <algorithm>
#include <cstdio>

#include "core/draw/Canvas.h"
#include "core/report/FigureText.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

void PageFrame::draw(Canvas& c, const ReportGeometry& g, int page) const
{
    solidPen(c);

    if (job_.drawImage && images_.logoPrev) {
        const int right = g.Rt - g.inch(0.06);
        const int top = g.T - g.inch(0.8) + g.inch(0.03);
        c.StretchDraw(right - g.inch(0.8), top, right, top + g.inch(0.8), *images_.logoPrev);
    }
    drawHeaderBand(c, g);

    // Footer: rule, page number, maker.
    c.font.bold = false;
    solidBrush(c, kWhite);
    c.MoveTo(g.L, g.B);
    c.LineTo(g.Rt, g.B);
    if (totalPages_ > 0)
        drawPageNumber(c, g, page, totalPages_);
    setFont(c, 8, false);
    const std::string maker = "Ltda.";
    const int makerX = g.Rt - c.TextWidth(maker) - g.inch(0.06);
    c.TextOut(makerX, g.B + g.inch(0.08), maker);
    if (images_.makerLogo) {
        const int right = makerX - g.inch(0.06);
        const int top = g.B + g.inch(0.03);
        c.StretchDraw(right - g.inch(1.05), top, right, top + g.inch(0.21), *images_.makerLogo);
    }
}

void PageFrame::drawPageNumber(Canvas& canvas, const ReportGeometry& g, int page, int totalPages)
{
    setFont(canvas, 11, false);
    solidBrush(canvas, kWhite);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, totalPages);
    canvas.TextOut(g.pageWidth / 2, g.B + g.inch(0.06), text);
}

void PageFrame::drawHeaderBand(Canvas& c, const ReportGeometry& g) const
{
    // Long names take smaller type, then a second line, and stop short of the customer's
    // image.
    setFont(c, 11, true);
    solidBrush(c, kHeaderBand);
    int W = g.inch(5.3);
    if (job_.drawImage && images_.logoPrev)
        W = std::min(W, g.Rt - g.inch(0.86) - g.inch(0.06) - g.L);
    const int H2 = trunc(2 * g.R);
    const int y0 = trunc((g.T - H2) - g.R);
    const int inset = g.inch(0.06);
    const std::string shipmentName = job_.shipment ? job_.shipment->nome : std::string();
    {
        // A name too long for one line takes a second one, the cell growing upwards into
        // the margin above the band, so that its end (often a revision) is not lost.
        setFont(c, 11, true);
        Fit fit = fitText(c, shipmentName, W - 2 * inset, 11, 7, 1);
        int top = y0;
        if (fit.elided) {
            setFont(c, 11, true);
            fit = fitText(c, shipmentName, W - 2 * inset, 11, 7, 2);
            setFont(c, fit.size, true);
            const int needed = static_cast<int>(fit.lines.size()) * c.TextHeight("Ag") + g.inch(0.04);
            top = std::max(g.offsetY, std::min(y0, trunc(y0 + g.R) - needed));
        }
        setFont(c, 11, true);
        drawFitted(c, fit, g.L, top, g.L + W, trunc(y0 + g.R), CellMode::Left, inset);
    }
    const int y1 = trunc(y0 + g.R);
    const int x = g.L + inset;
    const int y = y1 + g.inch(0.03);
    if (job_.shipment) {
        const Carregamento& s = *job_.shipment;
        const ShipmentFigures& f = figures_.all();
        // No total drawn from an impossible value. Gross: the sections with their
        // safety factors and the containers' own weight.
        const bool trusted = f.trusted;
        const std::string totals =
            tr("Gross Weight (with safety factors): ") +
            (trusted ? figures::tonnes(f.grossWeight) : figures::invalidText()) + std::string(6, ' ') +
            tr("Total Volume: ") +
            (trusted ? figures::fixedText(f.volume, 2) + "m\u00b3" + " (" + figures::fixedText(f.meanPctVol, 2) +
                           "%" + ")"
                     : figures::invalidText());
        solidBrush(c, kHeaderBand);
        c.Rectangle(g.L, y1, g.L + W, y1 + H2);
        // Written without a background, so that no line of text covers the box's border.
        c.brush.style = BrushStyle::bsClear;
        const std::string lines[2] = {s.navio.nome, totals};
        for (int i = 0; i < 2; ++i) {
            const Fit fit = fitText(c, lines[i], W - 2 * inset, 11, 7, 1);
            setFont(c, fit.size, true);
            c.TextOut(x, trunc(y + g.R * i), fit.lines.front());
        }
        // The border again over the text's cells, whole.
        c.pen = Pen{};
        c.Rectangle(g.L, y1, g.L + W, y1 + H2);
        solidBrush(c, kHeaderBand);
    } else {
        c.Rectangle(g.L, y1, g.L + W, y1 + H2);
    }
}

}  // namespace spoolmar::report
