#include "core/report/ShipmentReport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

#include "core/calc/FillCalculation.h"
#include "core/calc/FillDrawing.h"
#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/draw/AccessoryPictogram.h"
#include "core/draw/Canvas.h"
#include "core/support/NumberFormat.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "core/report/FigureText.h"
#include "core/report/ContainerWarnings.h"
#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ReportDrawing.h"
#include "core/report/ScaledCanvas.h"
#include "core/report/SideViewLabels.h"
#include "core/shipment/Carregamento.h"
#include "core/support/LocalNumber.h"
#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

namespace spoolmar::report {
namespace {

constexpr Color kHeaderBand = 0xF7F8F9;
constexpr Color kContainerTitle = 0x677881;
constexpr Color kSummaryBar = 0xB3BEC4;
constexpr Color kColumnHeader = 0x728792;
constexpr Color kShadedRow = 0xC4CCD0;
constexpr Color kWarningText = 0x0000CC;  // dark red

std::string metres(double mm) { return showEditable(mm / 1000) + "m"; }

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

ShipmentReport::~ShipmentReport() = default;

int ShipmentReport::layout(ReportSurface& surface, const ReportGeometry& geometry, int totalPages)
{
    surface_ = &surface;
    g_ = geometry;
    totalPages_ = totalPages;
    pageCounter_ = 0;
    canvas_ = nullptr;
    drawing_ = false;
    headerHeight_ = 0;
    y_ = g_.B;
    layoutColumns();
    try {
        layoutCover();
        layoutSummary();
        layoutTable();
        layoutUnstowed();
        layoutLegend();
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
        const ShipmentFigures& f = allFigures();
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

namespace {

// Columns of the summary table, in inches: they add up to the table's 7.08.
constexpr int kSummaryColumns = 8;
constexpr double kSummaryWidths[kSummaryColumns] = {1.6, 0.6, 0.8, 1.3, 0.7, 0.6, 0.7, 0.78};
const char* const kSummaryHeaders[kSummaryColumns] = {N_("Container"), N_("Sections"), N_("Length"),
                                                      N_("Weight (with safety factor)"), N_("Volume"),
                                                      N_("Height"), N_("Clearance"), N_("Status")};

}  // namespace

void ShipmentReport::drawSummaryRow(const std::vector<std::string>& cells, Color colour, bool bold)
{
    // As tall as its tallest cell: a long name takes smaller type, then a second line.
    Canvas& m = surface_->measuringCanvas();
    std::vector<Fit> fits;
    int height = trunc(g_.R);
    for (int i = 0; i < kSummaryColumns; ++i) {
        setFont(m, 8, bold);
        fits.push_back(fitText(m, cells[static_cast<size_t>(i)], g_.inch(kSummaryWidths[i]) - g_.inch(0.1), 8,
                               kMinTextSize, 2));
        setFont(m, fits.back().size, bold);
        height = std::max(height, static_cast<int>(fits.back().lines.size()) * m.TextHeight("Ag") + g_.inch(0.04));
    }
    if (g_.B - y_ < height)
        continueTable();
    if (drawing_) {
        Canvas& cv = *canvas_;
        int x = g_.L;
        for (int i = 0; i < kSummaryColumns; ++i) {
            const int w = g_.inch(kSummaryWidths[i]);
            solidPen(cv);
            solidBrush(cv, colour);
            setFont(cv, 8, bold);
            drawFitted(cv, fits[static_cast<size_t>(i)], x, y_, x + w, y_ + height,
                       i == 0 ? CellMode::Left : CellMode::Centred, g_.inch(0.05));
            x += w;
        }
    }
    y_ += height - 1;
}

void ShipmentReport::layoutSummary()
{
    if (!job_.summary || !job_.shipment)
        return;
    const Navio& ship = job_.shipment->navio;
    newPage();
    y_ = trunc(g_.T + g_.R);
    tableTitle_ = tr("Summary of the shipment");
    y_ = trunc(y_ + drawTitle(tableTitle_, drawing_) + g_.inch(0.02));
    summaryTable_ = true;
    drawSummaryHeader();

    struct Totals {
        int sections = 0;
        double length = 0, capacity = 0;
        // Tenths of a tonne as each container's row prints them, so that a total is the
        // sum of the figures above it, whatever the rounding.
        long long weightTenths = 0;
        bool trusted = true;
        void add(const Container& c, const ContainerFigures& f)
        {
            sections += c.numTramos();
            for (const auto& t : c.tramos())
                length += t->comp;
            std::string printed = figures::fixedText(f.weight / 1000, 1);
            std::replace(printed.begin(), printed.end(), ',', '.');
            double tonnes = 0;
            std::from_chars(printed.data(), printed.data() + printed.size(), tonnes);
            weightTenths += std::llround(tonnes * 10);
            capacity += c.cap;
            trusted = trusted && f.trusted;
        }
        std::vector<std::string> row(const std::string& name) const
        {
            return {name,
                    std::to_string(sections),
                    trusted ? figures::fixedText(length, 1) + "m" : figures::invalidText(),
                    trusted ? figures::fixedText(double(weightTenths) / 10, 1) + "/" +
                                  figures::fixedText(capacity / 1000, 1) + "t"
                            : figures::invalidText(),
                    "", "", "", ""};
        }
    };
    // Groups in the order their first container stands in the ship; containers without
    // a group last.
    std::vector<std::string> groups;
    bool ungrouped = false;
    for (const auto& c : ship.containers) {
        if (!c)
            continue;
        if (c->group.empty())
            ungrouped = true;
        else if (std::find(groups.begin(), groups.end(), c->group) == groups.end())
            groups.push_back(c->group);
    }
    if (ungrouped)
        groups.push_back(std::string());
    Totals all;
    int shade = 0;
    for (const std::string& group : groups) {
        Totals sub;
        for (const auto& c : ship.containers) {
            if (!c || c->group != group)
                continue;
            const ContainerFigures& f = figuresOf(*c);
            const ContainerWarnings w = warningsOf(*c, f);
            std::vector<std::string> status;
            if (w.invalid)
                status.push_back(figures::invalidText());
            if (w.overWeight || w.overVolume || w.overHeight)
                status.push_back(tr("over a limit"));
            if (!w.bentSections.empty())
                status.push_back(tr("bent sections"));
            if (w.ruleInForce)
                status.push_back(tr("rule"));
            std::string statusText;
            for (const std::string& st : status)
                statusText += (statusText.empty() ? "" : ", ") + st;
            if (statusText.empty())
                statusText = tr("ok");
            double length = 0;
            for (const auto& t : c->tramos())
                length += t->comp;
            const bool trusted = f.trusted;
            const std::vector<std::string> cells = {
                c->nome + " - " + figures::description(*c),
                std::to_string(c->numTramos()),
                trusted ? figures::fixedText(length, 1) + "m" : figures::invalidText(),
                figures::shortWeight(f),
                figures::shortVolume(f),
                figures::height(f),
                c->tipo == kReel ? figures::clearance(f) : std::string("-"),
                statusText,
            };
            drawSummaryRow(cells, shade++ % 2 ? kShadedRow : kWhite, false);
            sub.add(*c, f);
            all.add(*c, f);
        }
        if (groups.size() > 1 || !group.empty())
            drawSummaryRow(sub.row(group.empty() ? tr("Without a group") : tr("Group:") + " " + group), kSummaryBar,
                           true);
    }
    drawSummaryRow(all.row(tr("Whole shipment")), kContainerTitle, true);
    y_ += g_.inch(0.1);
    summaryTable_ = false;
}

struct ShipmentReport::CoverCell {
    std::string text;
    double width = 0;  // inches; 0: what the others leave of the cover's width
    bool bold = false;
    Color colour = kWhite;
    int size = 9;
};

namespace {

// The lines of a text in a cell: its own line breaks kept, each line wrapped.
std::vector<std::string> coverLines(Canvas& c, const std::string& text, int width)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::replace_if(line.begin(), line.end(), [](char ch) { return ch == '\r' || ch == '\t'; }, ' ');
        for (std::string& part : wrapLines(c, line, width))
            out.push_back(std::move(part));
        if (end == std::string::npos)
            return out;
        from = end + 1;
    }
}

}  // namespace

void ShipmentReport::drawCoverRow(const std::vector<CoverCell>& cells, int minHeight,
                                  const std::function<void()>& onNewPage)
{
    const int inset = g_.inch(0.06);
    double fixed = 0;
    int flexible = 0;
    for (const CoverCell& cell : cells) {
        fixed += cell.width;
        flexible += cell.width == 0 ? 1 : 0;
    }
    const int spare = std::max(g_.inch(0.5), tableWidth_ - g_.inch(fixed));
    std::vector<int> widths;
    for (const CoverCell& cell : cells)
        widths.push_back(cell.width == 0 ? spare / std::max(1, flexible) : g_.inch(cell.width));
    // A cell never taller than a page holds: what is beyond is elided (the rules on
    // the cover's texts keep that from happening on A4 or Letter).
    const int most = g_.B - trunc(g_.T + 3 * g_.R);
    Canvas& m = surface_->measuringCanvas();
    std::vector<Fit> fits;
    int height = minHeight;
    for (size_t i = 0; i < cells.size(); ++i) {
        setFont(m, cells[i].size, cells[i].bold);
        Fit fit;
        fit.size = cells[i].size;
        fit.lines = coverLines(m, cells[i].text, widths[i] - 2 * inset);
        const int h = m.TextHeight("Ag");
        const size_t room = static_cast<size_t>(std::max(1, (most - g_.inch(0.06)) / std::max(1, h)));
        if (fit.lines.size() > room) {
            fit.lines.resize(room);
            fit.lines.back() = elide(m, fit.lines.back() + "\u2026", widths[i] - 2 * inset);
            fit.elided = true;
        }
        height = std::max(height, static_cast<int>(fit.lines.size()) * h + g_.inch(0.08));
        fits.push_back(std::move(fit));
    }
    if (y_ + height > g_.B) {
        newPage();
        y_ = trunc(g_.T + g_.R);
        if (onNewPage)
            onNewPage();
    }
    if (drawing_) {
        Canvas& cv = *canvas_;
        int x = g_.L;
        for (size_t i = 0; i < cells.size(); ++i) {
            solidPen(cv);
            solidBrush(cv, cells[i].colour);
            setFont(cv, cells[i].size, cells[i].bold);
            drawFitted(cv, fits[i], x, y_, x + widths[i], y_ + height, CellMode::Left, inset);
            x += widths[i];
        }
    }
    y_ += height - 1;
}

void ShipmentReport::layoutCover()
{
    if (!job_.cover || !job_.shipment)
        return;
    const Carregamento& s = *job_.shipment;
    const CoverPage& c = s.capa;
    newPage();
    y_ = trunc(g_.T + g_.R);
    const int row = trunc(g_.R);
    const std::function<void()> none;

    // The title block: what the document is, of which shipment and ship.
    drawCoverRow({{tr("Shipment Report"), 0, true, kHeaderBand, 16}}, g_.inch(0.5), none);
    drawCoverRow({{s.nome, 0, true, kWhite, 13}}, g_.inch(0.4), none);
    y_ += g_.inch(0.2);

    // The client's references.
    const double label = 1.9;
    const std::pair<const char*, const std::string*> fields[] = {
        {N_("Customer"), &c.customer},           {N_("Vessel"), &c.vessel},
        {N_("Voyage / project"), &c.project},    {N_("Ship"), &s.navio.nome},
        {N_("Document number"), &c.documentNumber}, {N_("Revision"), &c.revision},
        {N_("Date of issue"), &c.issueDate},
    };
    for (const auto& [caption, value] : fields)
        drawCoverRow({{tr(caption), label, true, kShadedRow}, {*value, 0, false, kWhite, 10}}, row, none);
    y_ += g_.inch(0.2);

    // Who prepared, checked and approved it, with room to sign by hand.
    const auto signatureHeader = [this, label] {
        drawCoverRow({{"", label, true, kColumnHeader},
                      {tr("Name"), 0, true, kColumnHeader},
                      {tr("Date"), 1.2, true, kColumnHeader},
                      {tr("Signature"), 2.0, true, kColumnHeader}},
                     trunc(g_.R), {});
    };
    signatureHeader();
    const std::pair<const char*, const Signature*> signatures[] = {
        {N_("Prepared"), &c.prepared}, {N_("Checked"), &c.checked}, {N_("Approved"), &c.approved}};
    for (const auto& [caption, who] : signatures)
        drawCoverRow({{tr(caption), label, true, kShadedRow},
                      {who->name, 0, false, kWhite, 10},
                      {who->date, 1.2, false, kWhite, 10},
                      {"", 2.0}},
                     g_.inch(0.42), signatureHeader);
    y_ += g_.inch(0.2);

    // The revision history, oldest first; its title and column header repeat on the
    // pages it continues on.
    const std::string title = tr("Revision history");
    const auto historyHeader = [this](const std::string& heading) {
        y_ = trunc(y_ + drawTitle(heading, drawing_) - 1);
        drawCoverRow({{tr("Rev."), 0.6, true, kColumnHeader},
                      {tr("Date"), 1.1, true, kColumnHeader},
                      {tr("Author"), 1.6, true, kColumnHeader},
                      {tr("Description"), 0, true, kColumnHeader}},
                     trunc(g_.R), {});
    };
    // The title, the column header and the first row stand on one page.
    const int headingHeight = drawTitle(title, false) + 2 * row;
    if (y_ + headingHeight > g_.B) {
        newPage();
        y_ = trunc(g_.T + g_.R);
    }
    historyHeader(title);
    if (c.history.empty())
        drawCoverRow({{"", 0.6}, {"", 1.1}, {"", 1.6}, {"", 0}}, row, none);
    const std::string continued = title + " " + tr("(continued)");
    for (const Revision& r : c.history)
        drawCoverRow({{r.number, 0.6}, {r.date, 1.1}, {r.author, 1.6}, {r.description, 0}}, row,
                     [&] { historyHeader(continued); });
    y_ = g_.B;  // what follows begins on a page of its own
}

void ShipmentReport::drawSummaryHeader()
{
    std::vector<std::string> cells;
    for (const char* h : kSummaryHeaders)
        cells.push_back(tr(h));
    drawSummaryRow(cells, kColumnHeader, true);
}

void ShipmentReport::layoutLegend()
{
    // After the tables, which show the pictograms.
    if (!job_.legend || job_.tableList.empty() || !job_.shipment)
        return;
    // The wells the report's sections belong to, in the shipment's order.
    std::vector<const Poco*> wells;
    auto note = [&wells](const Tramo* t) {
        if (t && t->poco && std::find(wells.begin(), wells.end(), t->poco) == wells.end())
            wells.push_back(t->poco);
    };
    for (const auto* list : {&job_.tableList, &job_.sideViewList})
        for (const Container* c : *list)
            if (c)
                for (const auto& t : c->tramos())
                    note(t.get());
    std::sort(wells.begin(), wells.end(), [](const Poco* a, const Poco* b) { return a->id < b->id; });

    static const char* const kKinds[3][3] = {{N_("Handling Head"), N_("Pull-in Head"), N_("Umbilical Handling")},
                                             {N_("End fitting"), N_("GLock"), N_("Armour Pot")},
                                             {N_("Bend Restrictor"), N_("Bend Stiffener"), N_("I-tube")}};
    const int row = trunc(g_.R);
    const int wellRows = (static_cast<int>(wells.size()) + 3) / 4;
    const int need = row + drawTitle(tr("Legend"), false) + (wellRows + 4) * row;
    if (y_ >= g_.B || need > g_.B - y_) {
        newPage();
        y_ = g_.T;
    }
    y_ = trunc(y_ + g_.R);
    y_ += drawTitle(tr("Legend"), drawing_) + g_.inch(0.06);
    Canvas& cv = *canvas_;
    const int colWidth = tableWidth_ / 4;
    const int swatch = g_.inch(0.3);
    for (size_t i = 0; i < wells.size(); ++i) {
        const int x = g_.L + static_cast<int>(i % 4) * colWidth;
        const int y = y_ + static_cast<int>(i / 4) * row;
        if (!drawing_)
            continue;
        solidPen(cv);
        solidBrush(cv, static_cast<Color>(wells[i]->cor));
        cv.Rectangle(x, y + g_.inch(0.03), x + swatch, y + row - g_.inch(0.03));
        setFont(cv, 8, false);
        solidBrush(cv, kWhite);
        const Fit fit = fitText(cv, wells[i]->nome, colWidth - swatch - g_.inch(0.16), 8, kMinTextSize, 1);
        setFont(cv, fit.size, false);
        cv.TextOut(x + swatch + g_.inch(0.08), y + (row - cv.TextHeight("Ag")) / 2, fit.lines.front());
    }
    y_ += wellRows * row + g_.inch(0.06);
    // The pictograms as the tables draw them: bottom end on the left of a strip, top end
    // on the right.
    const int iconW = g_.inch(0.24), iconH = g_.inch(0.16);
    const int legendCol = tableWidth_ / 3;
    for (int kind = 0; kind < 3; ++kind) {
        for (int value = 1; value <= 3; ++value) {
            const int x = g_.L + (value - 1) * legendCol;
            const int y = y_ + kind * row;
            if (!drawing_)
                continue;
            // The bottom end's pictograms, as the strip's left half shows them.
            AccessoryPictogram::draw(cv, AccessoryPictogram::forPosition(kind, value), x, y + (row - iconH) / 2,
                                     x + iconW, y + (row - iconH) / 2 + iconH, AccessoryPictogram::mirroredAt(kind),
                                     false);
            setFont(cv, 8, false);
            solidBrush(cv, kWhite);
            const Fit fit = fitText(cv, tr(kKinds[kind][value - 1]), legendCol - iconW - g_.inch(0.16), 8, kMinTextSize, 1);
            setFont(cv, fit.size, false);
            cv.TextOut(x + iconW + g_.inch(0.08), y + (row - cv.TextHeight("Ag")) / 2, fit.lines.front());
        }
    }
    y_ += 3 * row;
    if (drawing_) {
        setFont(cv, 8, false);
        solidBrush(cv, kWhite);
        const Fit fit = fitText(cv, tr("B  -  Accessories  -  T") + ": " +
                                        tr("the bottom end on the left of the strip, the top end on the right."),
                                tableWidth_, 8, kMinTextSize, 1);
        setFont(cv, fit.size, false);
        cv.TextOut(g_.L, y_ + g_.inch(0.03), fit.lines.front());
    }
    y_ += row;
}

void ShipmentReport::layoutColumns()
{
    tableWidth_ = 0;
    for (int i = 0; i < kColumnCount; ++i) {
        columns_[i] = g_.inch(kColumnWidths[i]);
        tableWidth_ += columns_[i];
    }
    // A landscape page: the observations take the width the portrait table leaves.
    const int extra = (g_.Rt - g_.L) - tableWidth_;
    barWidth_ = g_.inch(7.08);
    if (extra > g_.inch(0.5)) {
        columns_[kObservationColumn] += extra;
        tableWidth_ += extra;
        barWidth_ = tableWidth_;
    }
}

struct ShipmentReport::Row {
    std::string texts[kColumnCount - 1];
    Fit fits[kColumnCount - 1];
    int otherExtra = 0;  // height beyond one row that the cells other than the observation need
    int lineHeight = 0;  // of a line of the observation
    bool bent = false;
    int index = 0;
};

namespace {

const char* const kHeaders[kColumnCount] = {N_("#"),         N_("Section"), N_("Weight"), N_("Length"),
                                            N_("Structure"), N_("Well"),    N_("Type"),   N_("Filling"),
                                            N_("Observation"), N_("B  -  Accessories  -  T")};

const CellMode kModes[kColumnCount - 1] = {CellMode::Centred, CellMode::Centred, CellMode::Right,
                                           CellMode::Centred, CellMode::Centred, CellMode::Centred,
                                           CellMode::Centred, CellMode::Centred, CellMode::Wrapped};
const double kInsets[kColumnCount - 1] = {0, 0, 0.09, 0, 0, 0, 0, 0, 0.06};

// A section's weight in tenths of a tonne read back from the text its row prints, so
// that the total is the sum of what the reader sees, whatever the rounding; false when
// the row shows no number.
bool printedTenths(const Tramo& t, long long& tenths)
{
    std::string text = figures::sectionWeight(t);
    if (!text.empty() && text.back() == 't')
        text.pop_back();
    std::replace(text.begin(), text.end(), ',', '.');
    long long whole = 0, tenth = 0;
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digits = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (whole > 100000000000000LL)
            return false;
        whole = whole * 10 + (text[i] - '0');
    }
    if (i == digits || i + 2 != text.size() || text[i] != '.' || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
        return false;
    tenth = text[i + 1] - '0';
    tenths = (negative ? -1 : 1) * (whole * 10 + tenth);
    return true;
}

std::string tenthsText(long long tenths) { return figures::fixedText(double(tenths) / 10, 1) + "t"; }

}  // namespace

void ShipmentReport::layoutTable()
{
    y_ = g_.B;  // so that the first container opens a page
    for (Container* c : job_.tableList) {
        if (!c)
            continue;
        const std::string title = c->nome + " - " + figures::description(*c);
        const ContainerWarnings warnings = warningsOf(*c, figuresOf(*c));
        const std::vector<std::string> warningTexts = warnings.texts(*c);
        const int count = c->numTramos();
        // The title, its summary, its warnings, the column header and the first row
        // (or its first lines) stand together: a heading never ends a page alone.
        int need = trunc(g_.R) + drawTitle(title, false) - 1 + trunc(g_.inch(0.02) + g_.R) +
                   drawWarnings(warningTexts, false);
        if (count > 0) {
            const Tramo* last = c->tramoAt(count - 1);
            int first = trunc(g_.R);
            if (last) {
                const Row row = prepareRow(*last, count - 1, warnings.bent(count - 1));
                first = trunc(g_.R + std::max(row.otherExtra, std::min<int>(2, int(row.fits[kObservationColumn].lines.size()) - 1) * row.lineHeight));
            }
            // A single section's row keeps its totals row with it.
            need += columnHeaderHeight() + first + (count == 1 ? trunc(g_.R) : 0);
        }
        if (5 * g_.R > g_.B - y_ || need > g_.B - y_) {
            newPage();
            y_ = g_.T;
        }
        y_ = trunc(y_ + g_.R);  // an empty row before each container
        tableTitle_ = title;
        y_ = trunc(y_ + drawTitle(title, drawing_) - 1);
        drawSummaryBar(*c);
        y_ = trunc(y_ + g_.inch(0.02) + g_.R);
        y_ += drawWarnings(warningTexts, drawing_);
        if (count > 0) {
            drawColumnHeader();
            y_ = trunc(y_ + (columnHeaderHeight() - 1));
        }
        // From the last section stowed to the first.
        std::vector<const Tramo*> shown;
        for (int i = count - 1; i >= 0; --i)
            if (const Tramo* t = c->tramoAt(i)) {
                // The last row keeps the totals row below it on its page.
                drawRow(prepareRow(*t, i, warnings.bent(i)), *t, (count - i) % 2 == 0, i == 0 ? trunc(g_.R) : 0);
                shown.push_back(t);
            }
        if (count > 0)
            drawTotalsRow(shown, c);
    }
}

void ShipmentReport::layoutUnstowed()
{
    if (!job_.unstowed || (job_.tableList.empty() && !job_.summary) || !job_.shipment ||
        job_.shipment->naoEstivados.empty())
        return;
    const auto& list = job_.shipment->naoEstivados;
    const std::string title = tr("Sections not yet stowed");
    int need = trunc(g_.R) + drawTitle(title, false) + columnHeaderHeight() + trunc(2 * g_.R);
    if (y_ >= g_.B || need > g_.B - y_) {
        newPage();
        y_ = g_.T;
    }
    y_ = trunc(y_ + g_.R);
    tableTitle_ = title;
    y_ = trunc(y_ + drawTitle(title, drawing_) + g_.inch(0.02));
    drawColumnHeader();
    y_ = trunc(y_ + (columnHeaderHeight() - 1));
    std::vector<const Tramo*> shown;
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i)
        if (const Tramo* t = list[static_cast<size_t>(i)].get()) {
            drawRow(prepareRow(*t, i, false), *t, i % 2 == 1, i == n - 1 ? trunc(g_.R) : 0);
            shown.push_back(t);
        }
    drawTotalsRow(shown, nullptr);
}

int ShipmentReport::drawTitle(const std::string& title, bool draw)
{
    Canvas& cv = draw ? *canvas_ : surface_->measuringCanvas();
    solidPen(cv);
    solidBrush(cv, kContainerTitle);
    setFont(cv, 10, true);
    // A long description widens the title's tab rather than running out of it, up
    // to the width of the table below; then smaller type, then more lines.
    const int inset = g_.inch(0.12);
    const int widest = g_.L + barWidth_;
    const int right = std::min(std::max(g_.L + g_.inch(2.36), g_.L + cv.TextWidth(title) + 2 * inset), widest);
    const Fit fit = fitText(cv, title, right - g_.L - 2 * inset, 10, 7, 3);
    setFont(cv, fit.size, true);
    const int h = cv.TextHeight("Ag");
    const int height = std::max(trunc(g_.R), h * static_cast<int>(fit.lines.size()) + g_.inch(0.04));
    if (draw)
        drawFitted(cv, fit, g_.L, y_, right, y_ + height, CellMode::Left, inset);
    return height;
}

int ShipmentReport::drawWarnings(const std::vector<std::string>& texts, bool draw)
{
    if (texts.empty())
        return 0;
    Canvas& cv = draw ? *canvas_ : surface_->measuringCanvas();
    const int inset = g_.inch(0.06);
    int y = y_ + g_.inch(0.03);
    for (const std::string& text : texts) {
        setFont(cv, 8, true);
        const std::vector<std::string> lines = wrapLines(cv, text, tableWidth_ - 2 * inset);
        const int h = cv.TextHeight("Ag");
        for (const std::string& line : lines) {
            if (draw) {
                setFont(cv, 8, true);
                cv.font.color = kWarningText;
                solidBrush(cv, kWhite);
                cv.TextOut(g_.L + inset, y, line);
            }
            y += h;
        }
    }
    if (draw)
        setFont(cv, 8, false);
    return y + g_.inch(0.05) - y_;
}

void ShipmentReport::drawSummaryBar(const Container& c)
{
    Canvas& cv = *canvas_;
    if (!drawing_)
        return;
    solidPen(cv);
    solidBrush(cv, kSummaryBar);
    const int barRight = g_.L + barWidth_;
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

int ShipmentReport::columnHeaderHeight()
{
    // The same on every page of a pass: measured once.
    if (headerHeight_ > 0)
        return headerHeight_;
    Canvas& cv = surface_->measuringCanvas();
    int lines = 1;
    for (int i = 0; i < kColumnCount; ++i) {
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), columns_[i] - g_.inch(0.06), 8, kMinTextSize, 2);
        lines = std::max(lines, static_cast<int>(fit.lines.size()));
    }
    setFont(cv, kMinTextSize, true);
    headerHeight_ = lines == 1 ? trunc(g_.R) : std::max(trunc(g_.R), lines * cv.TextHeight("Ag") + g_.inch(0.04));
    return headerHeight_;
}

void ShipmentReport::drawColumnHeader()
{
    const int height = columnHeaderHeight();
    if (!drawing_)
        return;
    Canvas& cv = *canvas_;
    solidPen(cv);
    solidBrush(cv, kColumnHeader);
    int x = g_.L;
    const int bottom = y_ + height;
    for (int i = 0; i < kColumnCount; ++i) {
        const int w = columns_[i];
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), w - g_.inch(0.06), 8, kMinTextSize, 2);
        drawFitted(cv, fit, x, y_, x + w, bottom, CellMode::Centred, 0);
        x += w;
    }
}

void ShipmentReport::continueTable()
{
    newPage();
    y_ = trunc(g_.T + g_.R);
    y_ = trunc(y_ + drawTitle(tableTitle_ + " " + tr("(continued)"), drawing_) - 1);
    y_ = trunc(y_ + g_.inch(0.02));
    if (summaryTable_) {
        drawSummaryHeader();
        return;
    }
    drawColumnHeader();
    y_ = trunc(y_ + (columnHeaderHeight() - 1));
}

ShipmentReport::Row ShipmentReport::prepareRow(const Tramo& t, int index, bool bent)
{
    Row row;
    row.bent = bent;
    row.index = index;
    row.texts[0] = std::to_string(index + 1);
    row.texts[1] = t.num;
    row.texts[2] = figures::sectionWeight(t);
    row.texts[3] = figures::sectionLength(t);
    row.texts[4] = t.est ? t.est->cod : std::string();
    row.texts[5] = t.poco ? t.poco->nome : std::string();
    row.texts[6] = t.tipo ? t.tipo->sigla : std::string();
    row.texts[7] = t.cheia ? tr("Full") : tr("Empty");
    row.texts[8] = t.obs;

    // Every cell keeps its text inside: figures and names take smaller type down to
    // the smallest readable size, then more lines; the row is as tall as its tallest
    // cell. The observation wraps at its own size, as long as it is, and continues on
    // the next page when it is longer than one. Measured in the row's own font, so
    // that the lines counted are the lines drawn.
    Canvas& m = surface_->measuringCanvas();
    setFont(m, 8, false);
    row.lineHeight = m.TextHeight("Ag");
    for (int i = 0; i < kColumnCount - 1; ++i) {
        const int w = columns_[i];
        const int inset = g_.inch(kInsets[i]);
        setFont(m, 8, false);
        if (kModes[i] == CellMode::Wrapped) {
            row.fits[i] = fitText(m, row.texts[i], w - 3 * inset, 8, 8, 1 << 20);
            if (row.fits[i].lines.empty())
                row.fits[i].lines.emplace_back();
        } else {
            const int pad = kModes[i] == CellMode::Right ? 2 * inset : g_.inch(0.1);  // clear of both edges
            row.fits[i] = fitText(m, row.texts[i], w - pad, 8, kMinTextSize, 6);
            setFont(m, row.fits[i].size, false);
            row.otherExtra =
                std::max(row.otherExtra, (static_cast<int>(row.fits[i].lines.size()) - 1) * m.TextHeight("Ag"));
        }
    }
    return row;
}

void ShipmentReport::drawRow(const Row& row, const Tramo& t, bool shaded, int keepBelow)
{
    const std::vector<std::string>& lines = row.fits[kObservationColumn].lines;
    const size_t total = lines.size();
    // The height of a part of the row holding n lines of the observation. The next
    // row is drawn over the bottom strip of this one: a row of several lines keeps
    // its last line clear of it.
    auto heightFor = [&](size_t n, bool first) {
        int extra = std::max(first ? row.otherExtra : 0, (static_cast<int>(n) - 1) * row.lineHeight);
        if (extra > 0)
            extra += g_.inch(0.05);
        return trunc(g_.R + extra);
    };
    const int pageRoom = g_.B - (trunc(g_.T + g_.R) + trunc(g_.R) + columnHeaderHeight());
    size_t from = 0;
    bool first = true;
    while (from < total || first) {
        const size_t left = total - from;
        const int room = g_.B - y_ - keepBelow;
        size_t n = left;
        if (heightFor(n, first) > room) {
            // A row that fits a page whole goes to the next page whole; a longer one
            // starts here when a few of its lines fit, and continues.
            const bool fitsAPage = heightFor(left, first) <= pageRoom;
            while (n > 1 && heightFor(n, first) > room)
                --n;
            if (fitsAPage || heightFor(n, first) > room || n < std::min<size_t>(3, left)) {
                continueTable();
                continue;
            }
        }
        const int height = heightFor(n, first);
        drawRowPart(row, t, shaded, first, from, n, height);
        y_ = trunc(y_ + height) - g_.inch(0.05);
        from += n;
        first = false;
        if (from < total)
            continueTable();
    }
}

void ShipmentReport::drawRowPart(const Row& row, const Tramo& t, bool shaded, bool first, size_t from,
                                 size_t lines, int height)
{
    if (!drawing_)
        return;
    Canvas& cv = *canvas_;
    const Color colour = shaded ? kShadedRow : kWhite;
    const int top = y_;
    const int yb = y_ + height;
    int x = g_.L;
    for (int i = 0; i < kColumnCount - 1; ++i) {
        const int w = columns_[i];
        const int inset = g_.inch(kInsets[i]);
        solidPen(cv);
        solidBrush(cv, colour);
        setFont(cv, 8, false);
        // The index and the number name the section on every part of it.
        if (row.bent && i <= 1)
            cv.font.color = kWarningText;
        if (i == kObservationColumn) {
            Fit part = row.fits[i];
            part.lines.assign(row.fits[i].lines.begin() + static_cast<long>(from),
                              row.fits[i].lines.begin() + static_cast<long>(from + lines));
            drawFitted(cv, part, x, top, x + w, yb, CellMode::Wrapped, inset);
        } else if (first || i <= 1) {
            Fit fit = row.fits[i];
            drawFitted(cv, fit, x, top, x + w, yb, kModes[i], inset);
        } else {
            cv.Rectangle(x, top, x + w, yb);
        }
        x += w;
    }
    setFont(cv, 8, false);
    solidBrush(cv, colour);
    if (first) {
        drawAccessories(t, colour, x, top, yb);
    } else {
        cv.Rectangle(x, top, x + columns_[kColumnCount - 1], yb);
    }
}

void ShipmentReport::drawTotalsRow(const std::vector<const Tramo*>& sections, const Container* c)
{
    // What the rows add up to as printed, and the container's weight with its safety
    // factor beside it, so that the reader sees which weight holds the factor.
    long long tenths = 0;
    bool valid = true;
    for (const Tramo* t : sections) {
        long long row = 0;
        valid = valid && printedTenths(*t, row);
        tenths += row;
    }
    const std::string sum = valid ? tenthsText(tenths) : figures::invalidText();
    std::string note;
    if (c) {
        const std::string factor = figures::fixedText(c->fSegPeso, 2);
        note = fillArgs(tr("Sections without the weight safety factor; the container's weight with it (x %1): %2"),
                        {factor, figuresOf(*c).trusted ? figures::tonnes(figuresOf(*c).weight) : figures::invalidText()});
    } else {
        note = tr("Sections without any safety factor");
    }
    if (g_.B - y_ < g_.R)
        continueTable();
    if (!drawing_) {
        y_ = trunc(y_ + g_.R);
        return;
    }
    Canvas& cv = *canvas_;
    const int top = y_, yb = trunc(y_ + g_.R);
    solidPen(cv);
    solidBrush(cv, kSummaryBar);
    setFont(cv, 8, true);
    const int x0 = g_.L, x1 = x0 + columns_[0] + columns_[1], x2 = x1 + columns_[2];
    drawFitted(cv, fitText(cv, tr("Total"), x1 - x0 - g_.inch(0.1), 8, kMinTextSize, 1), x0, top, x1, yb,
               CellMode::Centred, 0);
    setFont(cv, 8, true);
    drawFitted(cv, fitText(cv, sum, x2 - x1 - 2 * g_.inch(0.09), 8, kMinTextSize, 1), x1, top, x2, yb,
               CellMode::Right, g_.inch(0.09));
    setFont(cv, 8, false);
    const int right = g_.L + tableWidth_;
    drawFitted(cv, fitText(cv, note, right - x2 - 2 * g_.inch(0.06), 8, kMinTextSize, 1), x2, top, right, yb,
               CellMode::Left, g_.inch(0.06));
    y_ = yb;
}
void ShipmentReport::drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom)
{
    Canvas& cv = *canvas_;
    cv.Rectangle(x9, top, x9 + g_.inch(1.36), bottom);

    // The strip is laid out on a grid of 120 x 13 and stretched into the cell; the
    // pictograms are drawn as shapes, sharp at the printer's resolution.
    const double c = top + (bottom - top) / 2 - 0.5 * g_.R;
    const double left = trunc(x9 + g_.inch(0.06)), right = trunc(x9 + g_.inch(1.28));
    const double high = trunc(c + g_.inch(0.05)), low = trunc(c + g_.inch(0.2));
    auto sx = [&](double x) { return static_cast<int>(std::lround(left + x * (right - left) / 120)); };
    auto sy = [&](double y) { return static_cast<int>(std::lround(high + y * (low - high) / 13)); };
    const Pen pen = cv.pen;
    const Brush brush = cv.brush;
    cv.brush = Brush{rowColour, BrushStyle::bsSolid};
    cv.FillRect(sx(0), sy(0), sx(120), sy(13));
    cv.brush = Brush{0x000000, BrushStyle::bsSolid};
    cv.FillRect(sx(0), sy(4), sx(119), sy(7));
    const int values[6] = {t.fTer, t.fFlan, t.fEnrij, t.tEnrij, t.tFlan, t.tTer};
    const int xs[6] = {0, 10, 30, 70, 90, 110};
    for (int p = 0; p < 6; ++p) {
        const int pictogram = AccessoryPictogram::forPosition(p, values[p]);
        if (pictogram < 0)
            continue;
        const int w = AccessoryPictogram::designWidth(pictogram, false);
        // Clear under the whole pictogram, so the bar does not show through it.
        cv.brush = Brush{rowColour, BrushStyle::bsSolid};
        cv.FillRect(sx(xs[p]), sy(0), sx(xs[p] + w), sy(12));
        AccessoryPictogram::draw(cv, pictogram, sx(xs[p]), sy(0), sx(xs[p] + w), sy(11),
                                 AccessoryPictogram::mirroredAt(p), false);
    }
    cv.pen = pen;
    cv.brush = brush;
}

namespace {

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

std::unique_ptr<LabelSeparatingCanvas> ShipmentReport::drawFigure(Container& c, Canvas& out, int bandTop,
                                                                   bool continued)
{
    // The labels as the container's drawing writes them, in stowing order.
    std::vector<std::string> expected;
    for (int i = 0; i < c.numTramos(); ++i) {
        const Tramo* t = c.tramoAt(i);
        expected.push_back("  " + std::to_string(i + 1) + " - " + (t && t->est ? t->est->cod : std::string()));
    }
    // No winding is drawn, nor dimensioned, from values that break a rule.
    const ContainerFigures& f = figuresOf(c);
    const spoolmar::FillResult& fill = f.fill;
    const FigureFrame frame = figureFrame(g_, bandTop, continued);
    // The figure drawn smaller where its dimensions and texts would leave the text block
    // (a wide reel's annotations, a short page): measured first, then drawn to fit.
    double k = frame.factor;
    int fromX = g_.L;
    const int bottom = g_.B - g_.inch(0.08);
    for (int pass = 0; pass < 3; ++pass) {
        LabelSeparatingCanvas measured(surface_->measuringCanvas(), expected);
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

void ShipmentReport::layoutSideView()
{
    for (Container* c : job_.sideViewList) {
        if (!c)
            continue;
        Canvas& cv = newPage();
        const double ppi = g_.ppi;
        auto at = [ppi](double f) { return trunc(f * ppi); };
        const ContainerFigures& f = figuresOf(*c);
        const std::vector<std::string> warnings = warningsOf(*c, f).texts(*c);
        // The lines of warnings under the six lines of figures, where the labels' band
        // starts; written once the figure is drawn, whose white ground may reach up to them.
        int bandTop = trunc(3.45 * ppi);
        const int warningsTop = at(2.0) + trunc(0.2 * ppi * 7);
        auto writeWarnings = [&](bool draw) {
            Canvas& m = draw ? *canvas_ : surface_->measuringCanvas();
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
        if (drawing_) {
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
        const bool drawn = drawing_;
        drawSideViewFigure(*c, bandTop, [&] {
            if (drawn && !warnings.empty())
                writeWarnings(true);
        });
    }
}

void ShipmentReport::drawSideViewFigure(Container& c, int bandTop, std::function<void()> overFirstFigure)
{
    std::vector<SectionLabel> texts;
    const ContainerFigures& f = figuresOf(c);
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
        Canvas& out = drawing_ ? *canvas_ : surface_->measuringCanvas();
        // The figure starts from plain type, whatever the page wrote before it.
        setFont(out, 10, false);
        solidPen(out);
        solidBrush(out, kWhite);
        const std::unique_ptr<LabelSeparatingCanvas> figure = drawFigure(c, out, band, continued);
        if (overFirstFigure) {
            overFirstFigure();
            overFirstFigure = nullptr;
        }
        if (!labels.placeBeside(out, drawing_, *figure))
            break;  // no room beside the figure: the labels go on pages of their own
        if (labels.allPlaced())
            return;
        // The next labels beside the same figure on a page of its own.
        newPage();
        Canvas& page = drawing_ ? *canvas_ : surface_->measuringCanvas();
        setFont(page, 10, true);
        solidBrush(page, kWhite);
        const std::string title = tr("Container: ") + c.nome + " - " + figures::description(c) + " " + tr("(continued)");
        const Fit fit = fitText(page, title, g_.Rt - g_.L, 10, 7, 2);
        setFont(page, fit.size, true);
        const int h = page.TextHeight("Ag");
        const int top = g_.T + g_.inch(0.1);
        if (drawing_)
            for (size_t i = 0; i < fit.lines.size(); ++i)
                page.TextOut(g_.L, top + h * static_cast<int>(i), fit.lines[i]);
        // The labels and the figure right under the title: no empty band above them.
        band = top + h * static_cast<int>(fit.lines.size()) + g_.inch(0.1);
        labels.setBandTop(band);
    }
    // A figure that fills the page: the labels listed on pages of their own.
    while (!labels.allPlaced()) {
        Canvas& page = newPage();
        Canvas& m = drawing_ ? page : surface_->measuringCanvas();
        setFont(m, 10, true);
        solidBrush(m, kWhite);
        const std::string title = tr("Container: ") + c.nome + " - " + figures::description(c) + " " + tr("(continued)");
        const Fit fit = fitText(m, title, g_.Rt - g_.L, 10, 7, 2);
        setFont(m, fit.size, true);
        const int h = m.TextHeight("Ag");
        const int top = g_.T + g_.inch(0.1);
        if (drawing_)
            for (size_t i = 0; i < fit.lines.size(); ++i)
                m.TextOut(g_.L, top + h * static_cast<int>(i), fit.lines[i]);
        if (!labels.placeMore(m, drawing_, top + h * static_cast<int>(fit.lines.size() + 1)))
            break;  // a sheet too small for one label: nothing more can be placed
    }
}

}  // namespace spoolmar::report
