/*
 * Turns a container's computed figures into warning flags and a merged list of bent sections, then
 * those flags into translated sentences. warningsOf builds the struct and texts reads it back with
 * the same container.
 */
#include "core/report/ContainerWarnings.h"

#include <algorithm>

#include "core/calc/FillLimits.h"
#include "core/containers/Container.h"
#include "core/support/NumberFormat.h"
#include "core/records/Tramo.h"
#include "core/report/FigureText.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

bool ContainerWarnings::bent(int index) const
{
    // binary_search needs bentSections sorted and free of duplicates, which warningsOf makes sure
    // of.
    return std::binary_search(bentSections.begin(), bentSections.end(), index);
}

std::vector<std::string> ContainerWarnings::texts(const Container& c) const
{
    std::vector<std::string> out;
    if (invalid)
        out.push_back(tr("A value of this container or of a section breaks a rule: its figures are not shown."));
    if (overWeight)
        out.push_back(tr("Over the weight limit."));
    if (overVolume)
        out.push_back(tr("Over the volume limit."));
    if (overHeight)
        out.push_back(tr("Over the height limit."));
    if (ruleInForce)
        out.push_back(tr("Rule: ") + ruleText);
    if (!bentSections.empty()) {
        std::string list;
        for (int i : bentSections) {
            const Tramo* t = c.tramoAt(i);
            if (!list.empty())
                list += ", ";
            // Indices are shown from 1 with the section's number; an index with no section shows
            // empty parentheses.
            list += std::to_string(i + 1) + " (" + (t ? t->num : std::string()) + ")";
        }
        out.push_back(tr("MBR under limit: ") + list);
    }
    return out;
}

ContainerWarnings warningsOf(const Container& c, const ContainerFigures& f)
{
    ContainerWarnings w;
    w.invalid = !f.trusted;
    // The limits are judged only on trusted figures; untrusted ones leave all three flags false.
    if (!w.invalid) {
        w.overWeight = overLimit(f.weightPercent);
        w.overVolume = overLimit(f.pctVol);
        w.overHeight = overLimit(f.heightPercent);
    }
    // As the card shows it: the rule of the outer diameter mounted.
    w.ruleInForce = c.rule.rule_set && c.rule.rule_tag == formatReal(c.diamExt);
    if (w.ruleInForce)
        w.ruleText = c.rule.rule_text;
    // Either bend test: the stored one and the one at the section's centreline.
    w.bentSections = f.bent;
    w.bentSections.insert(w.bentSections.end(), f.bentAtCentreline.begin(), f.bentAtCentreline.end());
    // Sorting and removing duplicates lists a section that fails both tests only once, and lets
    // bent() search the list.
    std::sort(w.bentSections.begin(), w.bentSections.end());
    w.bentSections.erase(std::unique(w.bentSections.begin(), w.bentSections.end()), w.bentSections.end());
    return w;
}

}  // namespace spoolmar::report
