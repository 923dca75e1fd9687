/*
 * Draws the shipment summary on a page of its own: a header row, one row per container with its
 * groups in order of first appearance, a subtotal row per group and a whole-shipment row. Every
 * row, the header included, goes through drawSummaryRow. That function measures the row first and,
 * when the row would cross the bottom margin, asks the pager to continue the table. While layout
 * runs, the pager's repeatHeader points at drawSummaryHeader. Totals add weights as their rows
 * print them.
 */
#include "core/report/SummaryTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "core/report/ContainerWarnings.h"
#include "core/report/FigureText.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"
#include "core/report/TitleTab.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

namespace {

// Columns of the summary table, in inches: they add up to the table's 7.08.
constexpr int kSummaryColumns = 8;
constexpr double kSummaryWidths[kSummaryColumns] = {1.6, 0.6, 0.8, 1.3, 0.7, 0.6, 0.7, 0.78};
const char* const kSummaryHeaders[kSummaryColumns] = {N_("Container"), N_("Sections"), N_("Length"),
                                                      N_("Weight (with safety factor)"), N_("Volume"),
                                                      N_("Height"), N_("Clearance"), N_("Status")};

}  // namespace

// Each cell is fitted from 8 point down to kMinTextSize in at most two lines, within its column
// less 0.1 inch.
void SummaryTable::drawSummaryRow(const std::vector<std::string>& cells, Color colour, bool bold)
{
    if (p_.finished())
        return;
    // As tall as its tallest cell: a long name takes smaller type, then a second line.
    Canvas& m = p_.measuring();
    std::vector<Fit> fits;
    int height = trunc(g_.R);
    for (int i = 0; i < kSummaryColumns; ++i) {
        setFont(m, 8, bold);
        fits.push_back(fitText(m, cells[static_cast<size_t>(i)], g_.inch(kSummaryWidths[i]) - g_.inch(0.1), 8,
                               kMinTextSize, 2));
        setFont(m, fits.back().size, bold);
        height = std::max(height, static_cast<int>(fits.back().lines.size()) * m.TextHeight("Ag") + g_.inch(0.04));
    }
    // If the row does not fit and the table cannot be continued, the row is dropped.
    if (g_.B - p_.y < height && !p_.continueTable())
        return;
    // When only measuring, y still advances, so page breaks fall in the same places as when
    // drawing.
    if (p_.drawing()) {
        Canvas& cv = p_.canvas();
        int x = g_.L;
        for (int i = 0; i < kSummaryColumns; ++i) {
            const int w = g_.inch(kSummaryWidths[i]);
            solidPen(cv);
            solidBrush(cv, colour);
            setFont(cv, 8, bold);
            drawFitted(cv, fits[static_cast<size_t>(i)], x, p_.y, x + w, p_.y + height,
                       i == 0 ? CellMode::Left : CellMode::Centred, g_.inch(0.05));
            x += w;
        }
    }
    // The step is one less than the height so neighbouring rows share their border line.
    p_.y += height - 1;
}

void SummaryTable::layout()
{
    if (p_.finished())
        return;
    // No page is opened when the option is off or there is no shipment.
    if (!job_.summary || !job_.shipment)
        return;
    const Navio& ship = job_.shipment->navio;
    if (!p_.newPage())
        return;
    p_.y = trunc(g_.T + g_.R);
    p_.tableTitle = tr("Summary of the shipment");
    // The header row starts 0.02 inch under the title tab.
    p_.y = trunc(p_.y + drawTitleTab(p_, p_.tableTitle, p_.drawing()) + g_.inch(0.02));
    // A page the table continues on gets the header again; reset at the end so later parts do not
    // repeat it.
    p_.repeatHeader = [this] { drawSummaryHeader(); };
    drawSummaryHeader();

    struct Totals {
        int sections = 0;
        double length = 0, capacity = 0;
        // Tenths of a tonne as each container's row prints them, so that a total is the
        // sum of the figures above it, whatever the rounding.
        long long weightTenths = 0;
        // One container with untrusted figures turns the length and weight total cells into the
        // invalid text.
        bool trusted = true;
        void add(const Container& c, const ContainerFigures& f)
        {
            sections += c.numTramos();
            for (const auto& t : c.tramos())
                length += t->comp;
            // For example, 12 340 kg prints as "12,3" or "12.3"; the comma is made a dot for
            // from_chars, giving 12.3 and adding 123 tenths. If parsing fails, 0 is added.
            std::string printed = figures::fixedText(f.weight / 1000, 1);
            std::replace(printed.begin(), printed.end(), ',', '.');
            double tonnes = 0;
            std::from_chars(printed.data(), printed.data() + printed.size(), tonnes);
            weightTenths += std::llround(tonnes * 10);
            capacity += c.cap;
            trusted = trusted && f.trusted;
        }
        // Only name, sections, length and weight/capacity are filled in; the other four cells stay
        // blank.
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
    // Containers with an empty group are gathered under the empty string, appended after every
    // named group.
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
    // The shading alternates across all groups without restarting, and subtotal rows do not
    // advance it.
    int shade = 0;
    for (const std::string& group : groups) {
        Totals sub;
        for (const auto& c : ship.containers) {
            if (!c || c->group != group)
                continue;
            const ContainerFigures& f = figures_.of(*c);
            const ContainerWarnings w = warningsOf(*c, f);
            std::vector<std::string> status;
            // Status lists each warning kind found, joined by commas, or "ok" when there is none.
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
        // A subtotal is skipped only when every container is ungrouped, since it would repeat the
        // whole-shipment row.
        if (groups.size() > 1 || !group.empty())
            drawSummaryRow(sub.row(group.empty() ? tr("Without a group") : tr("Group:") + " " + group), kSummaryBar,
                           true);
    }
    drawSummaryRow(all.row(tr("Whole shipment")), kContainerTitle, true);
    // Leaves 0.1 inch under the table.
    p_.y += g_.inch(0.1);
    p_.repeatHeader = nullptr;
}

void SummaryTable::drawSummaryHeader()
{
    std::vector<std::string> cells;
    for (const char* h : kSummaryHeaders)
        cells.push_back(tr(h));
    // The header uses the same row function, so long translated headers shrink or wrap like any
    // cell.
    drawSummaryRow(cells, kColumnHeader, true);
}

}  // namespace spoolmar::report
