#include "core/report/ShipmentReport.h"

#include <algorithm>
#include <cstdio>

#include "core/calc/FillCalculation.h"
#include "core/calc/FillDrawing.h"
#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "core/files/NumberFormat.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "core/report/FigureText.h"
#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportDrawing.h"
#include "core/report/SideViewLabels.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"

namespace spoolmar::report {
namespace {

constexpr Color kHeaderBand = 0xF7F8F9;
constexpr Color kContainerTitle = 0x677881;
constexpr Color kSummaryBar = 0xB3BEC4;
constexpr Color kColumnHeader = 0x728792;
constexpr Color kShadedRow = 0xC4CCD0;

std::string metres(double mm) { return formatReal(mm / 1000) + "m"; }

// Thrown out of newPage once the surface has every page it wants.
struct LayoutDone {};

}  // namespace

ShipmentReport::ShipmentReport(const ReportJob& job, const ReportImages& images) : job_(job), images_(images)
{
    if (!job_.figures && job_.shipment)
        ownFigures_ = shipmentFigures(*job_.shipment);
}

const ShipmentFigures& ShipmentReport::allFigures() const { return job_.figures ? *job_.figures : ownFigures_; }

const ContainerFigures& ShipmentReport::figuresOf(const Container& c) const
{
    const ShipmentFigures& all = allFigures();
    if (!job_.shipment)
        return all.of(-1);
    const auto& list = job_.shipment->navio.containers;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &c)
            return all.of(static_cast<int>(i));
    return all.of(-1);
}

int ShipmentReport::layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages)
{
    surface_ = &surface;
    g_ = geometry;
    totalPages_ = totalPages;
    pageCounter_ = 0;
    canvas_ = nullptr;
    drawing_ = false;
    headerHeight_ = 0;
    try {
        layoutTable();
        layoutSideView();
    } catch (const LayoutDone&) {
    }
    canvas_ = nullptr;
    surface_ = nullptr;
    return pageCounter_;
}

void ShipmentReport::drawPageNumber(Canvas& canvas, const ReportGeometry& g, int page, int totalPages)
{
    setFont(canvas, 11, false);
    solidBrush(canvas, kWhite);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", page, totalPages);
    canvas.TextOut(g.pageWidth / 2, g.B + g.inch(0.06), text);
}

Canvas& ShipmentReport::newPage()
{
    if (surface_->done(pageCounter_))
        throw LayoutDone{};
    ++pageCounter_;
    drawing_ = surface_->wants(pageCounter_);
    canvas_ = drawing_ ? &surface_->newPage() : &surface_->measuringCanvas();
    Canvas& c = *canvas_;
    if (!drawing_)
        return c;
    const ReportGeometry& g = g_;
    solidPen(c);

    if (job_.drawImage && images_.logoPrev) {
        const int right = g.Rt - g.inch(0.06);
        const int top = g.T - g.inch(0.8) + g.inch(0.03);
        c.StretchDraw(right - g.inch(0.8), top, right, top + g.inch(0.8), *images_.logoPrev);
    }
    drawHeaderBand(c);

    // Footer: rule, page number, maker.
    c.font.bold = false;
    solidBrush(c, kWhite);
    c.MoveTo(g.L, g.B);
    c.LineTo(g.Rt, g.B);
    if (totalPages_ > 0)
        drawPageNumber(c, g, pageCounter_, totalPages_);
    setFont(c, 8, false);
    const std::string maker = "Ltda.";
    const int makerX = g.Rt - c.TextWidth(maker) - g.inch(0.06);
    c.TextOut(makerX, g.B + g.inch(0.08), maker);
    if (images_.makerLogo) {
        const int right = makerX - g.inch(0.06);
        const int top = g.B + g.inch(0.03);
        c.StretchDraw(right - g.inch(1.05), top, right, top + g.inch(0.21), *images_.makerLogo);
    }
    return c;
}

void ShipmentReport::drawHeaderBand(Canvas& c)
{
    // The shipment, the ship and the ship's totals. Long names take smaller type, then
    // a second line, and stop short of the customer's image.
    const ReportGeometry& g = g_;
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
        setFont(c, 7, true);
        const int maxLines = std::max(1, trunc(g.R) / std::max(1, c.TextHeight("Ag")));
        setFont(c, 11, true);
        const Fit fit = fitText(c, shipmentName, W - 2 * inset, 11, 7, maxLines);
        drawFitted(c, fit, g.L, y0, g.L + W, trunc(y0 + g.R), CellMode::Left, inset);
    }
    const int y1 = trunc(y0 + g.R);
    const int x = g.L + inset;
    const int y = y1 + g.inch(0.03);
    if (job_.shipment) {
        const Carregamento& s = *job_.shipment;
        const ShipmentFigures& f = allFigures();
        // No total drawn from an impossible value.
        const bool trusted = f.trusted;
        const std::string totals =
            tr("Total Weight: ") + (trusted ? figures::tonnes(f.grossWeight) : figures::invalidText()) +
            std::string(9, ' ') + tr("Total Volume: ") +
            (trusted ? figures::fixedText(f.volume, 2) + "m3" + " (" + figures::fixedText(f.meanPctVol, 2) +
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

void ShipmentReport::layoutTable()
{
    y_ = g_.B;  // so that the first container opens a page
    for (Container* c : job_.tableList) {
        if (!c)
            continue;
        if (5 * g_.R > g_.B - y_) {
            newPage();
            y_ = g_.T;
        }
        y_ = trunc(y_ + g_.R);  // an empty row before each container
        drawContainerTitle(*c, false);
        drawSummaryBar(*c);
        y_ = trunc(y_ + g_.inch(0.02) + g_.R);
        const int count = c->numTramos();
        if (count > 0) {
            drawColumnHeader();
            y_ = trunc(y_ + (columnHeaderHeight() - 1));
        }
        // From the last section stowed to the first.
        for (int i = count - 1; i >= 0; --i)
            if (const Tramo* t = c->tramoAt(i))
                drawRow(*c, *t, i, count);
    }
}

void ShipmentReport::drawContainerTitle(const Container& c, bool continued)
{
    Canvas& cv = *canvas_;
    solidPen(cv);
    solidBrush(cv, kContainerTitle);
    setFont(cv, 10, true);
    // A long description widens the title's tab rather than running out of it, up
    // to the width of the summary bar below; then smaller type, then more lines.
    std::string title = c.nome + " - " + figures::description(c);
    if (continued)
        title += " " + tr("(continued)");
    const int inset = g_.inch(0.12);
    const int widest = g_.L + g_.inch(7.08);
    const int right = std::min(std::max(g_.L + g_.inch(2.36), g_.L + cv.TextWidth(title) + 2 * inset), widest);
    const Fit fit = fitText(cv, title, right - g_.L - 2 * inset, 10, 7, 3);
    setFont(cv, fit.size, true);
    const int h = cv.TextHeight("Ag");
    const int height = std::max(trunc(g_.R), h * static_cast<int>(fit.lines.size()) + g_.inch(0.04));
    if (drawing_)
        drawFitted(cv, fit, g_.L, y_, right, y_ + height, CellMode::Left, inset);
    y_ = trunc(y_ + height - 1);
}

void ShipmentReport::drawSummaryBar(const Container& c)
{
    Canvas& cv = *canvas_;
    if (!drawing_)
        return;
    solidPen(cv);
    solidBrush(cv, kSummaryBar);
    const int barRight = g_.L + g_.inch(7.08);
    cv.Rectangle(g_.L, y_, barRight, trunc(y_ + g_.R));
    const int ys = y_ + g_.inch(0.06);
    const int x1 = g_.L + g_.inch(0.06);
    const int x2 = x1 + g_.inch(2);
    const ContainerFigures& f = figuresOf(c);
    std::vector<std::pair<int, std::string>> fields = {
        {x1, tr("Weight: ") + figures::weightWithSafety(f)},
        {x2, tr("Volume: ") + figures::volumeWithSafety(f)},
        {x2 + g_.inch(1.9), tr("Height: ") + figures::height(f)},
    };
    if (c.tipo == kReel)
        fields.push_back({x2 + g_.inch(1.9) + g_.inch(1.16), tr("Clearance: ") + figures::clearance(f)});
    // Each figure at its place, or after the one before it with a gap where a
    // translation is longer; smaller type when the bar would overflow.
    const int gap = g_.inch(0.12);
    const int end = barRight - g_.inch(0.06);
    std::vector<int> xs(fields.size());
    int size = 8;
    for (; size >= kMinTextSize; --size) {
        setFont(cv, size, false);
        int prevEnd = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            xs[i] = std::max(fields[i].first, i ? prevEnd + gap : 0);
            prevEnd = xs[i] + cv.TextWidth(fields[i].second);
        }
        if (prevEnd <= end || size == kMinTextSize)
            break;
    }
    const int textTop = y_ + (trunc(g_.R) - cv.TextHeight("Ag")) / 2;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (xs[i] >= end)
            break;
        const std::string text = cv.TextWidth(fields[i].second) > end - xs[i] ? elide(cv, fields[i].second, end - xs[i])
                                                                             : fields[i].second;
        cv.TextOut(xs[i], size == 8 ? ys : textTop, text);
    }
}

namespace {

const char* const kHeaders[9] = {N_("Section"), N_("Weight"), N_("Length"),
                                 N_("Structure"), N_("Well"), N_("Type"),
                                 N_("Filling"), N_("Observation"),
                                 N_("B  -  Accessories  -  T")};

}  // namespace

int ShipmentReport::columnHeaderHeight()
{
    // The same on every page of a pass: measured once.
    if (headerHeight_ > 0)
        return headerHeight_;
    Canvas& cv = *canvas_;
    int lines = 1;
    for (int i = 0; i < 9; ++i) {
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), g_.inch(kColumnWidths[i]) - g_.inch(0.06), 8, kMinTextSize, 2);
        lines = std::max(lines, static_cast<int>(fit.lines.size()));
    }
    setFont(cv, kMinTextSize, true);
    headerHeight_ = lines == 1 ? trunc(g_.R) : std::max(trunc(g_.R), lines * cv.TextHeight("Ag") + g_.inch(0.04));
    return headerHeight_;
}

void ShipmentReport::drawColumnHeader()
{
    Canvas& cv = *canvas_;
    const int height = columnHeaderHeight();
    if (!drawing_)
        return;
    solidPen(cv);
    solidBrush(cv, kColumnHeader);
    int x = g_.L;
    const int bottom = y_ + height;
    for (int i = 0; i < 9; ++i) {
        const int w = g_.inch(kColumnWidths[i]);
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), w - g_.inch(0.06), 8, kMinTextSize, 2);
        drawFitted(cv, fit, x, y_, x + w, bottom, CellMode::Centred, 0);
        x += w;
    }
}

void ShipmentReport::drawRow(const Container& c, const Tramo& t, int index, int count)
{
    const std::string structure = t.est ? t.est->cod : std::string();
    const std::string well = t.poco ? t.poco->nome : std::string();
    const std::string type = t.tipo ? t.tipo->sigla : std::string();
    const std::string filling = t.cheia ? tr("Full") : tr("Empty");
    struct Cell {
        std::string text;
        CellMode mode;
        double inset;
    };
    const Cell cells[8] = {
        {t.num, CellMode::Centred, 0},
        {figures::sectionWeight(t), CellMode::Right, 0.09},
        {figures::sectionLength(t), CellMode::Centred, 0},
        {structure, CellMode::Centred, 0},
        {well, CellMode::Centred, 0},
        {type, CellMode::Centred, 0},
        {filling, CellMode::Centred, 0},
        {t.obs, CellMode::Wrapped, 0.06},
    };

    // Every cell keeps its text inside: figures and names take smaller type down to
    // the smallest readable size, then more lines; the row is as tall as its tallest
    // cell. The observation wraps at its own size. Measured in the row's own font, so
    // that the lines counted are the lines drawn. A row never grows taller than a page.
    Canvas& m = *canvas_;
    setFont(m, 8, false);
    const int rowText = m.TextHeight("Ag");
    const int pageRoom = g_.B - g_.T - 3 * trunc(g_.R) - columnHeaderHeight();
    Fit fits[8];
    int extra = 0;
    for (int i = 0; i < 8; ++i) {
        const int w = g_.inch(kColumnWidths[i]);
        const int inset = g_.inch(cells[i].inset);
        setFont(m, 8, false);
        if (cells[i].mode == CellMode::Wrapped) {
            const int available = w - 3 * inset;
            const int maxLines = std::max(1, (pageRoom + trunc(g_.R)) / std::max(1, rowText) - 1);
            fits[i] = fitText(m, cells[i].text, available, 8, 8, maxLines);
            extra = std::max(extra, (static_cast<int>(fits[i].lines.size()) - 1) * rowText);
        } else {
            const int pad = cells[i].mode == CellMode::Right ? 2 * inset : g_.inch(0.1);  // clear of both edges
            fits[i] = fitText(m, cells[i].text, w - pad, 8, kMinTextSize, 6);
            setFont(m, fits[i].size, false);
            extra = std::max(extra, (static_cast<int>(fits[i].lines.size()) - 1) * m.TextHeight("Ag"));
        }
    }

    // The next row is drawn over the bottom strip of this one: a row of several lines
    // keeps its last line clear of it.
    if (extra > 0)
        extra += g_.inch(0.05);

    // A row taller than one row height needs its whole height above the footer. On
    // the new page the container's name and the column header come again.
    if (g_.B - y_ < g_.R + extra) {
        newPage();
        y_ = trunc(g_.T + g_.R);
        drawContainerTitle(c, true);
        y_ = trunc(y_ + g_.inch(0.02));
        drawColumnHeader();
        y_ = trunc(y_ + (columnHeaderHeight() - 1));
    }
    if (!drawing_) {
        y_ = trunc(y_ + g_.R + extra) - g_.inch(0.05);
        return;
    }
    Canvas& cv = *canvas_;
    const Color colour = ((count - index) % 2 == 1) ? kWhite : kShadedRow;
    solidPen(cv);
    solidBrush(cv, colour);
    setFont(cv, 8, false);
    const int top = y_;
    const int yb = trunc(y_ + g_.R + extra);

    int x = g_.L;
    for (int i = 0; i < 8; ++i) {
        const int w = g_.inch(kColumnWidths[i]);
        const int inset = g_.inch(cells[i].inset);
        if (cells[i].mode == CellMode::Wrapped) {
            setFont(cv, 8, false);
            drawFitted(cv, fits[i], x, top, x + w, yb, CellMode::Wrapped, inset);
        } else {
            drawFitted(cv, fits[i], x, top, x + w, yb, cells[i].mode, inset);
        }
        setFont(cv, 8, false);
        x += w;
    }
    drawAccessories(t, colour, x, top, yb);
    y_ = yb - g_.inch(0.05);
}

void ShipmentReport::drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom)
{
    Canvas& cv = *canvas_;
    cv.Rectangle(x9, top, x9 + g_.inch(1.36), bottom);

    // The strip is drawn small on a scratch picture and stretched into the cell.
    auto scratch = surface_->scratch(120, 13);
    if (!scratch)
        return;
    Canvas& s = scratch->canvas();
    s.pen = Pen{rowColour, 1, PenStyle::psSolid};
    s.brush = Brush{rowColour, BrushStyle::bsSolid};
    s.Rectangle(0, 0, 120, 13);
    s.pen = Pen{0x000000, 1, PenStyle::psSolid};
    s.brush = Brush{0x000000, BrushStyle::bsSolid};
    s.Rectangle(0, 4, 119, 7);
    const int values[6] = {t.fTer, t.fFlan, t.fEnrij, t.tEnrij, t.tFlan, t.tTer};
    const int xs[6] = {0, 10, 30, 70, 90, 110};
    s.brush = Brush{rowColour, BrushStyle::bsSolid};
    for (int p = 0; p < 6; ++p) {
        const int v = values[p];
        if (v < 1 || v > 3)
            continue;
        const Bitmap* icon = images_.accSmall[static_cast<size_t>(3 * p + v - 1)];
        // Clear under the whole icon, so the bar does not show through it.
        const int w = std::max(9, icon ? icon->width() : 9);
        s.FillRect(xs[p], 0, xs[p] + w, 12);
        if (icon)
            s.Draw(xs[p], 0, *icon);
    }
    const double c = top + (bottom - top) / 2 - 0.5 * g_.R;
    cv.StretchDraw(trunc(x9 + g_.inch(0.06)), trunc(c + g_.inch(0.05)), trunc(x9 + g_.inch(1.28)),
                   trunc(c + g_.inch(0.2)), scratch->bitmap());
}

void ShipmentReport::layoutSideView()
{
    for (Container* c : job_.sideViewList) {
        if (!c)
            continue;
        Canvas& cv = newPage();
        if (!drawing_) {
            // Measured all the same: labels that find no room add pages.
            drawSideViewFigure(*c);
            continue;
        }
        const double ppi = g_.ppi;
        auto at = [ppi](double f) { return trunc(f * ppi); };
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
        const ContainerFigures& f = figuresOf(*c);
        const std::string lines[6][2] = {
            {tr("Weight: ") + figures::weightWithSafety(f), tr("Weight safe factor: ") + formatReal(c->fSegPeso)},
            {tr("Volume: ") + figures::volumeWithSafety(f), tr("Volume safe factor: ") + formatReal(c->fSegVol)},
            {tr("External diameter: ") + metres(c->diamExt),
             (reel ? tr("Width: ") : tr("Height of Container: ")) + metres(c->largura)},
            {tr("Internal diameter: ") + metres(c->diamInt), tr("Internal diameter increase: ") + metres(c->diamIntRed)},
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
        drawSideViewFigure(*c);
    }
}

void ShipmentReport::drawSideViewFigure(Container& c)
{
    const double ppi = g_.ppi;
    // The labels as the container's drawing writes them, in stowing order.
    std::vector<std::string> expected;
    for (int i = 0; i < c.numTramos(); ++i) {
        const Tramo* t = c.tramoAt(i);
        expected.push_back("  " + std::to_string(i + 1) + " - " + (t && t->est ? t->est->cod : std::string()));
    }
    LabelSeparatingCanvas figure(*canvas_, expected);
    // No winding is drawn, nor dimensioned, from values that break a rule.
    const ContainerFigures& f = figuresOf(c);
    if (f.trusted)
        spoolmar::drawFill(c, f.fill, figure, {trunc(g_.L + 1.6 * ppi), trunc(4 * ppi), g_.inch(6.25), g_.pageWidth});
    figure.flush();
    SideViewLabels labels(g_);
    labels.placeBeside(*canvas_, drawing_, figure);

    // The rest on pages of their own, in columns over the text block.
    while (!labels.allPlaced()) {
        Canvas& page = newPage();
        setFont(page, 10, true);
        solidBrush(page, kWhite);
        const std::string title = tr("Container: ") + c.nome + " - " + figures::description(c) + " " + tr("(continued)");
        const Fit fit = fitText(page, title, g_.Rt - g_.L, 10, 7, 1);
        setFont(page, fit.size, true);
        if (drawing_)
            page.TextOut(g_.L, g_.T, fit.lines.front());
        const int top = g_.T + 2 * page.TextHeight("Ag");
        if (!labels.placeMore(page, drawing_, top))
            break;  // a sheet too small for one label: nothing more can be placed
    }
}

}  // namespace spoolmar::report
