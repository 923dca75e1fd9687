/*
 * Lays out the report's cover page: a title block, the client's references, a signature table and
 * the revision history. Each part is a series of calls to drawCoverRow, which sizes a row of
 * cells, moves to a new page when the row would cross the bottom margin, and draws only when the
 * page is drawing. When a row is moved to a new page, its onNewPage callback lets a table draw its
 * header again. Every row advances the shared p_.y.
 */
#include "core/report/CoverSheet.h"

#include <algorithm>
#include <string>

#include "core/draw/Canvas.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"
#include "core/report/TitleTab.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

struct CoverSheet::Cell {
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

void CoverSheet::drawCoverRow(const std::vector<Cell>& cells, int minHeight,
                                  const std::function<void()>& onNewPage)
{
    if (p_.finished())
        return;
    const int inset = g_.inch(0.06);
    // Cells with width 0 share whatever the fixed cells leave, but never less than half an inch in
    // all.
    double fixed = 0;
    int flexible = 0;
    for (const Cell& cell : cells) {
        fixed += cell.width;
        flexible += cell.width == 0 ? 1 : 0;
    }
    const int spare = std::max(g_.inch(0.5), cols_.tableWidth - g_.inch(fixed));
    std::vector<int> widths;
    for (const Cell& cell : cells)
        widths.push_back(cell.width == 0 ? spare / std::max(1, flexible) : g_.inch(cell.width));
    // A cell never taller than a page holds: what is beyond is elided (the rules on
    // the cover's texts keep that from happening on A4 or Letter).
    const int most = g_.B - trunc(g_.T + 3 * g_.R);
    Canvas& m = p_.measuring();
    std::vector<Fit> fits;
    int height = minHeight;
    for (size_t i = 0; i < cells.size(); ++i) {
        setFont(m, cells[i].size, cells[i].bold);
        Fit fit;
        fit.size = cells[i].size;
        fit.lines = coverLines(m, cells[i].text, widths[i] - 2 * inset);
        const int h = m.TextHeight("Ag");
        // Room is how many lines of this font fit in a page's usable height, less a small margin,
        // and at least one.
        const size_t room = static_cast<size_t>(std::max(1, (most - g_.inch(0.06)) / std::max(1, h)));
        if (fit.lines.size() > room) {
            fit.lines.resize(room);
            // The last line that fits gets an ellipsis and is cut to the cell's width.
            fit.lines.back() = elide(m, fit.lines.back() + "\u2026", widths[i] - 2 * inset);
            fit.elided = true;
        }
        // The row is as tall as its tallest cell, lines times line height plus padding, but never
        // less than minHeight.
        height = std::max(height, static_cast<int>(fit.lines.size()) * h + g_.inch(0.08));
        fits.push_back(std::move(fit));
    }
    if (p_.y + height > g_.B) {
        // A row that would cross the bottom margin starts a new page; if none can be had, nothing
        // more is laid out.
        if (!p_.newPage())
            return;
        p_.y = trunc(g_.T + g_.R);
        if (onNewPage)
            onNewPage();
    }
    // When the page is only being measured, p_.y still advances, so the row takes the same room.
    if (p_.drawing()) {
        Canvas& cv = p_.canvas();
        int x = g_.L;
        for (size_t i = 0; i < cells.size(); ++i) {
            solidPen(cv);
            solidBrush(cv, cells[i].colour);
            setFont(cv, cells[i].size, cells[i].bold);
            drawFitted(cv, fits[i], x, p_.y, x + widths[i], p_.y + height, CellMode::Left, inset);
            x += widths[i];
        }
    }
    // Advancing one less than the height makes the next row begin on this row's last line.
    p_.y += height - 1;
}

void CoverSheet::layout()
{
    if (p_.finished())
        return;
    if (!job_.cover || !job_.shipment)
        return;
    const Carregamento& s = *job_.shipment;
    const CoverPage& c = s.capa;
    // The cover always begins on a page of its own.
    if (!p_.newPage())
        return;
    p_.y = trunc(g_.T + g_.R);
    const int row = trunc(g_.R);
    const std::function<void()> none;

    // The title block: what the document is, of which shipment and ship.
    drawCoverRow({{tr("Shipment Report"), 0, true, kHeaderBand, 16}}, g_.inch(0.5), none);
    drawCoverRow({{s.nome, 0, true, kWhite, 13}}, g_.inch(0.4), none);
    p_.y += g_.inch(0.2);

    // The client's references.
    const double label = 1.9;
    // The captions are only marked with N_ here and translated when each row is drawn.
    const std::pair<const char*, const std::string*> fields[] = {
        {N_("Customer"), &c.customer},           {N_("Vessel"), &c.vessel},
        {N_("Voyage / project"), &c.project},    {N_("Ship"), &s.navio.nome},
        {N_("Document number"), &c.documentNumber}, {N_("Revision"), &c.revision},
        {N_("Date of issue"), &c.issueDate},
    };
    for (const auto& [caption, value] : fields)
        drawCoverRow({{tr(caption), label, true, kShadedRow}, {*value, 0, false, kWhite, 10}}, row, none);
    p_.y += g_.inch(0.2);

    // Who prepared, checked and approved it, with room to sign by hand.
    const auto signatureHeader = [this, label] {
        drawCoverRow({{"", label, true, kColumnHeader},
                      {tr("Name"), 0, true, kColumnHeader},
                      {tr("Date"), 1.2, true, kColumnHeader},
                      {tr("Signature"), 2.0, true, kColumnHeader}},
                     trunc(g_.R), {});
    };
    // Passed as onNewPage to the signature rows, so the header is drawn again when they run onto
    // another page.
    signatureHeader();
    const std::pair<const char*, const Signature*> signatures[] = {
        {N_("Prepared"), &c.prepared}, {N_("Checked"), &c.checked}, {N_("Approved"), &c.approved}};
    for (const auto& [caption, who] : signatures)
        drawCoverRow({{tr(caption), label, true, kShadedRow},
                      {who->name, 0, false, kWhite, 10},
                      {who->date, 1.2, false, kWhite, 10},
                      {"", 2.0}},
                     g_.inch(0.42), signatureHeader);
    p_.y += g_.inch(0.2);

    // The revision history, oldest first; its title and column header repeat on the
    // pages it continues on.
    const std::string title = tr("Revision history");
    const auto historyHeader = [this](const std::string& heading) {
        // drawTitleTab returns the height it takes, and the row below starts one unit higher so
        // the two share a line.
        p_.y = trunc(p_.y + drawTitleTab(p_, heading, p_.drawing()) - 1);
        drawCoverRow({{tr("Rev."), 0.6, true, kColumnHeader},
                      {tr("Date"), 1.1, true, kColumnHeader},
                      {tr("Author"), 1.6, true, kColumnHeader},
                      {tr("Description"), 0, true, kColumnHeader}},
                     trunc(g_.R), {});
    };
    // The title, the column header and the first row stand on one page.
    const int headingHeight = drawTitleTab(p_, title, false) + 2 * row;
    if (p_.y + headingHeight > g_.B) {
        if (!p_.newPage())
            return;
        p_.y = trunc(g_.T + g_.R);
    }
    historyHeader(title);
    if (c.history.empty())
        drawCoverRow({{"", 0.6}, {"", 1.1}, {"", 1.6}, {"", 0}}, row, none);
    const std::string continued = title + " " + tr("(continued)");
    for (const Revision& r : c.history)
        drawCoverRow({{r.number, 0.6}, {r.date, 1.1}, {r.author, 1.6}, {r.description, 0}}, row,
                     [&] { historyHeader(continued); });
    p_.y = g_.B;  // what follows begins on a page of its own
}

}  // namespace spoolmar::report
