#include "core/report/ShipmentReport.h"

#include <algorithm>
#include <cstdio>

#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/draw/Canvas.h"
#include "core/files/NumberFormat.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "core/report/FigureText.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"

namespace spoolmar::report {
namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kHeaderBand = 0xF7F8F9;
constexpr Color kContainerTitle = 0x677881;
constexpr Color kSummaryBar = 0xB3BEC4;
constexpr Color kColumnHeader = 0x728792;
constexpr Color kShadedRow = 0xC4CCD0;

int trunc(double v) { return static_cast<int>(v); }

void setFont(Canvas& c, int size, bool bold)
{
    c.font.size = size;
    c.font.bold = bold;
    c.font.color = 0x000000;
    c.font.turned = false;
    c.font.italic = false;
}

void solidPen(Canvas& c) { c.pen = Pen{}; }

void solidBrush(Canvas& c, Color colour) { c.brush = Brush{colour, BrushStyle::bsSolid}; }

// Code points of UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80)
            ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string join(const std::vector<std::string>& chars, size_t from, size_t to)
{
    std::string s;
    for (size_t i = from; i < to; ++i)
        s += chars[i];
    return s;
}

std::string metres(double mm) { return formatReal(mm / 1000) + "m"; }

}  // namespace

ShipmentReport::ShipmentReport(const ReportJob& job, const ReportImages& images) : job_(job), images_(images) {}

int ShipmentReport::layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages)
{
    surface_ = &surface;
    g_ = geometry;
    totalPages_ = totalPages;
    pageCounter_ = 0;
    canvas_ = nullptr;
    layoutTable();
    layoutSideView();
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
    ++pageCounter_;
    canvas_ = &surface_->newPage();
    Canvas& c = *canvas_;
    const ReportGeometry& g = g_;
    solidPen(c);

    if (job_.drawImage && images_.logoPrev) {
        const int right = g.Rt - g.inch(0.06);
        const int top = g.T - g.inch(0.8) + g.inch(0.03);
        c.StretchDraw(right - g.inch(0.8), top, right, top + g.inch(0.8), *images_.logoPrev);
    }

    // Header band: the shipment, the ship and the ship's totals.
    setFont(c, 11, true);
    solidBrush(c, kHeaderBand);
    const int W = g.inch(5.3);
    const int H2 = trunc(2 * g.R);
    const int y0 = trunc((g.T - H2) - g.R);
    const std::string shipmentName = job_.shipment ? job_.shipment->nome : std::string();
    drawCell(c, shipmentName, g.L, y0, g.L + W, trunc(y0 + g.R), CellMode::Left, g.inch(0.06));
    const int y1 = trunc(y0 + g.R);
    c.Rectangle(g.L, y1, g.L + W, y1 + H2);
    const int x = g.L + g.inch(0.06);
    const int y = y1 + g.inch(0.03);
    if (job_.shipment) {
        const Carregamento& s = *job_.shipment;
        c.TextOut(x, y, s.navio.nome);
        const bool trusted = figures::figuresTrusted(s.navio);
        const std::string totals =
            tr("Total Weight: ") + (trusted ? figures::tonnes(s.pesoTotal()) : figures::invalidText()) +
            std::string(9, ' ') + tr("Total Volume: ") +
            (trusted ? figures::fixedText(s.volumeTotal(), 2) + "m3" + " (" +
                           figures::fixedText(s.pctVolMedio(), 2) + "%" + ")"
                     : figures::invalidText());
        c.TextOut(x, trunc(y + g.R), totals);
    }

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
        drawContainerTitle(*c);
        y_ = trunc(y_ + (g_.R - 1));
        drawSummaryBar(*c);
        y_ = trunc(y_ + g_.inch(0.02) + g_.R);
        const int count = c->numTramos();
        if (count > 0) {
            drawColumnHeader();
            y_ = trunc(y_ + (g_.R - 1));
        }
        // From the last section stowed to the first.
        for (int i = count - 1; i >= 0; --i)
            if (const Tramo* t = c->tramoAt(i))
                drawRow(*t, i, count);
    }
}

void ShipmentReport::drawContainerTitle(const Container& c)
{
    Canvas& cv = *canvas_;
    solidPen(cv);
    solidBrush(cv, kContainerTitle);
    setFont(cv, 10, true);
    // A long description widens the title's tab rather than running out of it, up
    // to the width of the summary bar below.
    const std::string title = c.nome + " - " + figures::description(c);
    const int inset = g_.inch(0.12);
    const int right = std::min(std::max(g_.L + g_.inch(2.36), g_.L + cv.TextWidth(title) + 2 * inset),
                               g_.L + g_.inch(7.08));
    drawCell(cv, title, g_.L, y_, right, trunc(y_ + g_.R), CellMode::Left, inset);
}

void ShipmentReport::drawSummaryBar(const Container& c)
{
    Canvas& cv = *canvas_;
    solidBrush(cv, kSummaryBar);
    cv.Rectangle(g_.L, y_, g_.L + g_.inch(7.08), trunc(y_ + g_.R));
    setFont(cv, 8, false);
    const int ys = y_ + g_.inch(0.06);
    const int x1 = g_.L + g_.inch(0.06);
    const int x2 = x1 + g_.inch(2);
    cv.TextOut(x1, ys, tr("Weight: ") + figures::weightWithSafety(c));
    cv.TextOut(x2, ys, tr("Volume: ") + figures::volumeWithSafety(c));
    cv.TextOut(x2 + g_.inch(1.9), ys, tr("Height: ") + figures::height(c));
    if (c.tipo == kReel)
        cv.TextOut(x2 + g_.inch(1.9) + g_.inch(1.16), ys, tr("Clearance: ") + figures::clearance(c));
}

void ShipmentReport::drawColumnHeader()
{
    static const char* const kHeaders[9] = {N_("Section"), N_("Weight"), N_("Length"),
                                            N_("Structure"), N_("Well"), N_("Type"),
                                            N_("Filling"), N_("Observation"),
                                            N_("B  -  Accessories  -  T")};
    Canvas& cv = *canvas_;
    solidPen(cv);
    solidBrush(cv, kColumnHeader);
    setFont(cv, 8, true);
    int x = g_.L;
    const int bottom = trunc(y_ + g_.R);
    for (int i = 0; i < 9; ++i) {
        const int w = g_.inch(kColumnWidths[i]);
        drawCell(cv, tr(kHeaders[i]), x, y_, x + w, bottom, CellMode::Centred, 0);
        x += w;
    }
}

void ShipmentReport::drawRow(const Tramo& t, int index, int count)
{
    // The observation decides the row's height. Measured in the row's own font, so
    // that the lines counted are the lines drawn.
    setFont(*canvas_, 8, false);
    measureOnly = true;
    drawCell(*canvas_, t.obs, 0, 0, g_.inch(1.1), trunc(g_.R), CellMode::Wrapped, g_.inch(0.06));
    const int extra = extraHeight;

    // A row taller than one row height needs its whole height above the footer.
    if (g_.B - y_ < g_.R + extra) {
        newPage();
        y_ = g_.T;
    }
    Canvas& cv = *canvas_;
    const Color colour = ((count - index) % 2 == 1) ? kWhite : kShadedRow;
    solidPen(cv);
    solidBrush(cv, colour);
    setFont(cv, 8, false);
    const int top = y_;
    const int yb = trunc(y_ + g_.R + extra);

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
    int x = g_.L;
    for (int i = 0; i < 8; ++i) {
        const int w = g_.inch(kColumnWidths[i]);
        drawCell(cv, cells[i].text, x, top, x + w, yb, cells[i].mode, g_.inch(cells[i].inset));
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
        const double ppi = g_.ppi;
        auto at = [ppi](double f) { return trunc(f * ppi); };
        solidPen(cv);
        solidBrush(cv, kWhite);
        setFont(cv, 15, false);
        const int titleX = at(1.8) + at(1.4);
        cv.TextOut(titleX, at(1.4), tr("CONTAINER INFO"));
        cv.TextOut(titleX, at(1.7), tr("Container: ") + c->nome + " - " + figures::description(*c));

        setFont(cv, 10, false);
        const bool reel = c->tipo == kReel;
        const auto* carretel = dynamic_cast<const Carretel*>(c);
        const std::string lines[6][2] = {
            {tr("Weight: ") + figures::weightWithSafety(*c), tr("Weight safe factor: ") + formatReal(c->fSegPeso)},
            {tr("Volume: ") + figures::volumeWithSafety(*c), tr("Volume safe factor: ") + formatReal(c->fSegVol)},
            {tr("External diameter: ") + metres(c->diamExt),
             (reel ? tr("Width: ") : tr("Height of Container: ")) + metres(c->largura)},
            {tr("Internal diameter: ") + metres(c->diamInt), tr("Internal diameter increase: ") + metres(c->diamIntRed)},
            {tr("Height: ") + figures::height(*c),
             reel ? tr("Left reduction: ") + metres(carretel ? carretel->leftRed : 0)
                  : tr("External diameter reduction: ") + metres(c->diamExtRed)},
            {reel ? tr("Clearance: ") + figures::clearance(*c) : std::string(),
             reel ? tr("Right reduction: ") + metres(carretel ? carretel->rightRed : 0) : std::string()},
        };
        const int leftX = at(1.8);
        const int rightX = at(1.8) + at(2.8);
        for (int k = 1; k <= 6; ++k) {
            const int top = at(2.0) + trunc(0.2 * ppi * k);
            for (int col = 0; col < 2; ++col)
                if (!lines[k - 1][col].empty())
                    cv.TextOut(col == 0 ? leftX : rightX, top, lines[k - 1][col]);
        }

        c->calcula(&cv, trunc(g_.L + 1.6 * ppi), trunc(4 * ppi), g_.inch(6.25), g_.pageWidth);
    }
}

std::vector<std::string> ShipmentReport::wrapLines(Canvas& canvas, const std::string& text, int available)
{
    const std::vector<std::string> chars = characters(text);
    std::vector<int> widths;
    widths.reserve(chars.size());
    for (const std::string& ch : chars)
        widths.push_back(canvas.TextWidth(ch));

    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        int sum = 0;
        long lastSpace = -1;
        bool broke = false;
        for (size_t j = start; j < chars.size(); ++j) {
            if (chars[j] == " ")
                lastSpace = static_cast<long>(j);
            sum += widths[j];
            if (sum < available)
                continue;
            size_t end, next;
            if (lastSpace >= static_cast<long>(start)) {
                end = static_cast<size_t>(lastSpace);
                next = end + 1;
            } else {
                // A word longer than the line: break it before the character that
                // overflows (at least one character per line, so the scan moves on).
                end = std::max(j, start + 1);
                next = end;
            }
            lines.push_back(join(chars, start, end));
            start = next;
            broke = true;
            break;
        }
        if (!broke) {
            lines.push_back(join(chars, start, chars.size()));
            return lines;
        }
    }
}

void ShipmentReport::drawCell(Canvas& canvas, const std::string& text, int left, int top, int right, int bottom,
                              CellMode mode, int inset)
{
    const int h = canvas.TextHeight(text);
    const int w = canvas.TextWidth(text);
    const int textTop = top + (bottom - top - h) / 2;
    switch (mode) {
    case CellMode::Left:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(left + inset, textTop, text);
        return;
    case CellMode::Centred:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(left + (right - left - w) / 2, textTop, text);
        return;
    case CellMode::Right:
        canvas.Rectangle(left, top, right, bottom);
        canvas.TextOut(right - w - inset, textTop, text);
        return;
    case CellMode::Wrapped:
        break;
    }

    const int available = right - left - 3 * inset;
    const int x = trunc(left + 1.5 * inset);
    if (w <= available) {
        if (!measureOnly) {
            canvas.Rectangle(left, top, right, bottom);
            canvas.TextOut(x, textTop, text);
        }
        lastLines = {text};
        fullLines = 0;
        extraHeight = 0;
    } else {
        lastLines = wrapLines(canvas, text, available);
        const int n = static_cast<int>(lastLines.size()) - 1;
        if (!measureOnly) {
            canvas.Rectangle(left, top, right, bottom);
            const int blockTop = top + (bottom - top - h * n) / 2;
            for (int i = 0; i <= n; ++i)
                canvas.TextOut(x, blockTop - h / 2 + h * i, lastLines[static_cast<size_t>(i)]);
        }
        fullLines = n;
        extraHeight = n * h;
    }
    measureOnly = false;
}

}  // namespace spoolmar::report
