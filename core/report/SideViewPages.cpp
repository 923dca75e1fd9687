#include "core/report/SideViewPages.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/calc/FillDrawing.h"
#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/report/ContainerWarnings.h"
#include "core/report/FigureText.h"
#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/ScaledCanvas.h"
#include "core/report/SideViewLabels.h"
#include "core/report/TextFit.h"
#include "core/support/LocalNumber.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

namespace {

std::string metres(double mm) { return showEditable(mm / 1000) + "m"; }

// Where the figure of a side view page goes: the place a portrait sheet gives it, made
// smaller about the page's left margin where the page is too short (landscape).
struct FigureFrame {
    spoolmar::DrawArea area;  // as laid out for a portrait page
    double factor = 1;
    int fromY = 0, toY = 0;
};

// continued: a page that goes on with a container's labels, with no lines of figures
// above its band: the figure stands as high under the band as it does on the first page.
FigureFrame figureFrame(const ReportGeometry& g, int bandTop, bool continued)
{
    const double ppi = g.ppi;
    FigureFrame f;
    // The portrait sheet of the same paper: its width is the shorter side.
    const int portraitWidth = std::min(g.pageWidth, g.pageHeight);
    f.area = {trunc(g.L + 1.6 * ppi), trunc(4 * ppi), g.inch(6.25), portraitWidth};
    const int bottom = g.B - g.inch(0.08);
    f.fromY = f.area.y;
    // Below the page's lines of figures and warnings.
    f.toY = std::max(f.area.y, bandTop);
    if (f.toY + f.area.height > bottom) {
        // A short page (landscape): from just under those lines down to the footer.
        f.toY = std::max(trunc(3.5 * ppi), bandTop);
        f.factor = std::max(0.2, double(bottom - f.toY) / f.area.height);
    }
    if (continued)
        f.toY = bandTop + (f.area.y - trunc(3.45 * ppi));
    return f;
}

}  // namespace

std::unique_ptr<LabelSeparatingCanvas> SideViewPages::drawFigure(Container& c, Canvas& out, int bandTop,
                                                                   bool continued)
{
    // The labels as the container's drawing writes them, in stowing order.
    std::vector<std::string> expected;
    for (int i = 0; i < c.numTramos(); ++i) {
        const Tramo* t = c.tramoAt(i);
        expected.push_back("  " + std::to_string(i + 1) + " - " + (t && t->est ? t->est->cod : std::string()));
    }
    // No winding is drawn, nor dimensioned, from values that break a rule.
    const ContainerFigures& f = figures_.of(c);
    const spoolmar::FillResult& fill = f.fill;
    const FigureFrame frame = figureFrame(g_, bandTop, continued);
    // The figure drawn smaller where its dimensions and texts would leave the text block
    // (a wide reel's annotations, a short page): measured first, then drawn to fit.
    double k = frame.factor;
    int fromX = g_.L;
    const int bottom = g_.B - g_.inch(0.08);
    for (int pass = 0; pass < 3; ++pass) {
        LabelSeparatingCanvas measured(p_.measuring(), expected);
        ScaledCanvas scaled(measured, k, fromX, frame.fromY, g_.L, frame.toY);
        if (f.trusted)
            spoolmar::drawFill(c, fill, scaled, frame.area);
        measured.flush();
        if (measured.occupied.empty())
            break;
        Box extent = measured.occupied.front();
        for (const Box& b : measured.occupied)
            extent = {std::min(extent.left, b.left), std::min(extent.top, b.top), std::max(extent.right, b.right),
                      std::max(extent.bottom, b.bottom)};
        if (extent.left >= g_.L && extent.right <= g_.Rt && extent.bottom <= bottom)
            break;
        // Back to the figure's own units, then the scale that fits it.
        const double designLeft = fromX + (extent.left - g_.L) / k;
        const double designRight = fromX + (extent.right - g_.L) / k;
        const double designBottom = frame.fromY + (extent.bottom - frame.toY) / k;
        fromX = std::min(fromX, static_cast<int>(std::floor(designLeft)));
        double fit = k;
        if (designRight > fromX)
            fit = std::min(fit, 0.98 * (g_.Rt - g_.L) / (designRight - fromX));
        if (designBottom > frame.fromY)
            fit = std::min(fit, 0.98 * (bottom - frame.toY) / (designBottom - frame.fromY));
        k = std::max(0.1, fit);
    }
    auto figure = std::make_unique<LabelSeparatingCanvas>(out, expected);
    {
        ScaledCanvas scaled(*figure, k, fromX, frame.fromY, g_.L, frame.toY);
        if (f.trusted)
            spoolmar::drawFill(c, fill, scaled, frame.area);
    }
    figure->flush();
    return figure;
}

void SideViewPages::layout()
{
    if (p_.finished())
        return;
    for (Container* c : job_.sideViewList) {
        if (!c)
            continue;
        if (!p_.newPage())
            return;
        Canvas& cv = p_.canvas();
        const double ppi = g_.ppi;
        auto at = [ppi](double f) { return trunc(f * ppi); };
        const ContainerFigures& f = figures_.of(*c);
        const std::vector<std::string> warnings = warningsOf(*c, f).texts(*c);
        // The lines of warnings under the six lines of figures, where the labels' band
        // starts; written once the figure is drawn, whose white ground may reach up to them.
        int bandTop = trunc(3.45 * ppi);
        const int warningsTop = at(2.0) + trunc(0.2 * ppi * 7);
        auto writeWarnings = [&](bool draw) {
            Canvas& m = draw ? p_.canvas() : p_.measuring();
            int y = warningsTop;
            for (const std::string& w : warnings) {
                setFont(m, 9, true);
                const std::vector<std::string> lines = wrapLines(m, w, g_.Rt - at(1.8));
                for (const std::string& line : lines) {
                    if (draw) {
                        setFont(m, 9, true);
                        m.font.color = kWarningText;
                        solidBrush(m, kWhite);
                        m.TextOut(at(1.8), y, line);
                    }
                    y += m.TextHeight("Ag");
                }
            }
            return y;
        };
        if (!warnings.empty())
            bandTop = std::max(bandTop, writeWarnings(false) + g_.inch(0.05));
        if (p_.drawing()) {
            solidPen(cv);
            solidBrush(cv, kWhite);
            setFont(cv, 15, false);
            const int titleX = at(1.8) + at(1.4);
            cv.TextOut(titleX, at(1.4), tr("CONTAINER INFO"));
            {
                // The container's full name and description, on two lines in smaller type
                // when long, above the first line of figures.
                const std::string line = tr("Container: ") + c->nome + " - " + figures::description(*c);
                Fit fit = fitText(cv, line, g_.Rt - titleX, 15, 9, 1);
                if (fit.elided) {
                    setFont(cv, 15, false);
                    fit = fitText(cv, line, g_.Rt - titleX, 15, 9, 2);
                }
                setFont(cv, fit.size, false);
                const int h = cv.TextHeight("Ag");
                for (size_t i = 0; i < fit.lines.size(); ++i)
                    cv.TextOut(titleX, at(1.7) + h * static_cast<int>(i), fit.lines[i]);
            }

            setFont(cv, 10, false);
            const bool reel = c->tipo == kReel;
            const auto* carretel = dynamic_cast<const Carretel*>(c);
            const std::string lines[6][2] = {
                {tr("Weight: ") + figures::weightWithSafety(f), tr("Weight safe factor: ") + showEditable(c->fSegPeso)},
                {tr("Volume: ") + figures::volumeWithSafety(f), tr("Volume safe factor: ") + showEditable(c->fSegVol)},
                {tr("External diameter: ") + metres(c->diamExt),
                 (reel ? tr("Width: ") : tr("Height of Container: ")) + metres(c->largura)},
                {tr("Internal diameter: ") + metres(c->diamInt),
                 tr("Internal diameter increase: ") + metres(c->diamIntRed)},
                {tr("Height: ") + figures::height(f),
                 reel ? tr("Left reduction: ") + metres(carretel ? carretel->leftRed : 0)
                      : tr("External diameter reduction: ") + metres(c->diamExtRed)},
                {reel ? tr("Clearance: ") + figures::clearance(f) : std::string(),
                 reel ? tr("Right reduction: ") + metres(carretel ? carretel->rightRed : 0) : std::string()},
            };
            const int leftX = at(1.8);
            const int rightX = at(1.8) + at(2.8);
            // Each line in its column: smaller type where a translation is long.
            const int widths[2] = {rightX - leftX - g_.inch(0.1), g_.Rt - rightX};
            for (int k = 1; k <= 6; ++k) {
                const int top = at(2.0) + trunc(0.2 * ppi * k);
                for (int col = 0; col < 2; ++col) {
                    const std::string& text = lines[k - 1][col];
                    if (text.empty())
                        continue;
                    setFont(cv, 10, false);
                    const Fit fit = fitText(cv, text, widths[col], 10, 7, 1);
                    setFont(cv, fit.size, false);
                    cv.TextOut(col == 0 ? leftX : rightX, top, fit.lines.front());
                }
            }
            setFont(cv, 10, false);
        }
        const bool drawn = p_.drawing();
        drawSideViewFigure(*c, bandTop, [&] {
            if (drawn && !warnings.empty())
                writeWarnings(true);
        });
    }
}

void SideViewPages::drawSideViewFigure(Container& c, int bandTop, std::function<void()> overFirstFigure)
{
    std::vector<SectionLabel> texts;
    const ContainerFigures& f = figures_.of(c);
    for (int i = 0; i < c.numTramos(); ++i) {
        const Tramo* t = c.tramoAt(i);
        const std::string num = t ? t->num : std::string();
        const std::string cod = t && t->est ? t->est->cod : std::string();
        const bool bent = f.isBent(i) || f.isBentAtCentreline(i);
        texts.push_back({std::to_string(i + 1) + "  " + num + "  " + cod, std::to_string(i + 1) + "  " + num, bent});
    }
    SideViewLabels labels(g_, std::move(texts));
    int band = bandTop;
    labels.setBandTop(band);
    for (bool continued = false;; continued = true) {
        Canvas& out = p_.canvas();
        // The figure starts from plain type, whatever the page wrote before it.
        setFont(out, 10, false);
        solidPen(out);
        solidBrush(out, kWhite);
        const std::unique_ptr<LabelSeparatingCanvas> figure = drawFigure(c, out, band, continued);
        if (overFirstFigure) {
            overFirstFigure();
            overFirstFigure = nullptr;
        }
        if (!labels.placeBeside(out, p_.drawing(), *figure))
            break;  // no room beside the figure: the labels go on pages of their own
        if (labels.allPlaced())
            return;
        // The next labels beside the same figure on a page of its own.
        if (!p_.newPage())
            return;
        // The labels and the figure right under the title: no empty band above them.
        band = drawContinuedTitle(c, p_.canvas()) + g_.inch(0.1);
        labels.setBandTop(band);
    }
    // A figure that fills the page: the labels listed on pages of their own.
    while (!labels.allPlaced()) {
        if (!p_.newPage())
            return;
        Canvas& m = p_.canvas();
        const int foot = drawContinuedTitle(c, m);
        if (!labels.placeMore(m, p_.drawing(), foot + m.TextHeight("Ag")))
            break;  // a sheet too small for one label: nothing more can be placed
    }
}

int SideViewPages::drawContinuedTitle(const Container& c, Canvas& page)
{
    setFont(page, 10, true);
    solidBrush(page, kWhite);
    const std::string title = tr("Container: ") + c.nome + " - " + figures::description(c) + " " + tr("(continued)");
    const Fit fit = fitText(page, title, g_.Rt - g_.L, 10, 7, 2);
    setFont(page, fit.size, true);
    const int h = page.TextHeight("Ag");
    const int top = g_.T + g_.inch(0.1);
    if (p_.drawing())
        for (size_t i = 0; i < fit.lines.size(); ++i)
            page.TextOut(g_.L, top + h * static_cast<int>(i), fit.lines[i]);
    return top + h * static_cast<int>(fit.lines.size());
}

}  // namespace spoolmar::report
