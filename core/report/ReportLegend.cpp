/*
 * Writes the legend after the tables: a colour swatch and name for each well the report's sections
 * belong to, four to a row, then a three by three grid of accessory pictograms with their names,
 * then one line on which end of the strip is which. The whole height is worked out first and a
 * page opened when it does not fit. Positions come from p_.y and advance it whether or not the
 * pager is drawing, so a pass that does not draw moves down exactly as one that does.
 */
#include "core/report/ReportLegend.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/containers/Container.h"
#include "core/draw/AccessoryPictogram.h"
#include "core/draw/Canvas.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"
#include "core/report/TitleTab.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

void ReportLegend::layout()
{
    if (p_.finished())
        return;
    // After the tables, which show the pictograms.
    if (!job_.legend || job_.tableList.empty() || !job_.shipment)
        return;
    // The wells the report's sections belong to, in the shipment's order.
    std::vector<const Poco*> wells;
    // Wells are kept once each, compared by pointer; a section without a well is skipped.
    auto note = [&wells](const Tramo* t) {
        if (t && t->poco && std::find(wells.begin(), wells.end(), t->poco) == wells.end())
            wells.push_back(t->poco);
    };
    for (const auto* list : {&job_.tableList, &job_.sideViewList})
        for (const Container* c : *list)
            if (c)
                for (const auto& t : c->tramos())
                    note(t.get());
    // Sorted by id so the legend's order does not depend on which list or section met a well
    // first.
    std::sort(wells.begin(), wells.end(), [](const Poco* a, const Poco* b) { return a->id < b->id; });

    // Marked for the catalogue only; each is translated by tr when it is written.
    static const char* const kKinds[3][3] = {{N_("Handling Head"), N_("Pull-in Head"), N_("Umbilical Handling")},
                                             {N_("End fitting"), N_("GLock"), N_("Armour Pot")},
                                             {N_("Bend Restrictor"), N_("Bend Stiffener"), N_("I-tube")}};
    const int row = trunc(g_.R);
    // Rounded up: 5 wells take 2 rows, none take none.
    const int wellRows = (static_cast<int>(wells.size()) + 3) / 4;
    // The gap row, the title tab's height, the well rows, three pictogram rows and the closing
    // line.
    const int need = row + drawTitleTab(p_, tr("Legend"), false) + (wellRows + 4) * row;
    // A page is opened when the cursor is already at the footer or the legend would cross it; when
    // the pager will not give one, nothing is written.
    if (p_.y >= g_.B || need > g_.B - p_.y) {
        if (!p_.newPage())
            return;
        p_.y = g_.T;
    }
    p_.y = trunc(p_.y + g_.R);
    p_.y += drawTitleTab(p_, tr("Legend"), p_.drawing()) + g_.inch(0.06);
    Canvas& cv = p_.canvas();
    // Each quarter of the table's width holds one well.
    const int colWidth = cols_.tableWidth / 4;
    const int swatch = g_.inch(0.3);
    for (size_t i = 0; i < wells.size(); ++i) {
        const int x = g_.L + static_cast<int>(i % 4) * colWidth;
        const int y = p_.y + static_cast<int>(i / 4) * row;
        // Skipping here loses nothing, each position being worked out from p_.y and i.
        if (!p_.drawing())
            continue;
        solidPen(cv);
        solidBrush(cv, static_cast<Color>(wells[i]->cor));
        cv.Rectangle(x, y + g_.inch(0.03), x + swatch, y + row - g_.inch(0.03));
        setFont(cv, 8, false);
        solidBrush(cv, kWhite);
        // The name shrinks from 8 toward kMinTextSize to fit one line beside the swatch, with gaps
        // on both sides.
        const Fit fit = fitText(cv, wells[i]->nome, colWidth - swatch - g_.inch(0.16), 8, kMinTextSize, 1);
        setFont(cv, fit.size, false);
        cv.TextOut(x + swatch + g_.inch(0.08), y + (row - cv.TextHeight("Ag")) / 2, fit.lines.front());
    }
    // Past the well rows, however many were drawn.
    p_.y += wellRows * row + g_.inch(0.06);
    // The pictograms as the tables draw them: bottom end on the left of a strip, top end
    // on the right.
    const int iconW = g_.inch(0.24), iconH = g_.inch(0.16);
    const int legendCol = cols_.tableWidth / 3;
    for (int kind = 0; kind < 3; ++kind) {
        for (int value = 1; value <= 3; ++value) {
            // One column per value, one row per kind, so kKinds[kind][value - 1] names the
            // pictogram forPosition(kind, value) draws.
            const int x = g_.L + (value - 1) * legendCol;
            const int y = p_.y + kind * row;
            if (!p_.drawing())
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
    // Past the three pictogram rows, drawn or not.
    p_.y += 3 * row;
    if (p_.drawing()) {
        setFont(cv, 8, false);
        solidBrush(cv, kWhite);
        const Fit fit = fitText(cv, tr("B  -  Accessories  -  T") + ": " +
                                        tr("the bottom end on the left of the strip, the top end on the right."),
                                cols_.tableWidth, 8, kMinTextSize, 1);
        setFont(cv, fit.size, false);
        cv.TextOut(g_.L, p_.y + g_.inch(0.03), fit.lines.front());
    }
    // Past the closing line, leaving p_.y below the legend for what follows.
    p_.y += row;
}

}  // namespace spoolmar::report
