/*
 * Maps the planner's enums for left-out sections to the short codes written in the plan's JSON,
 * and turns one container's note into an English sentence. describeNote picks its wording from the
 * note's obstacle, and for a refused container from the refusal kind. Limit and full notes with
 * positive room also give the length that fits and the remainder, both rounded to a tenth of a
 * metre. A value no case lists falls back to an empty code or the bare container name.
 */
#include "core/plan/PlanReasons.h"

#include <cmath>

#include "core/support/NumberFormat.h"

namespace spoolmar::plan {
namespace {

// Rounds half up to a tenth before formatting: 12.34 gives floor(123.9) / 10 = 12.3.
std::string metresText(double m) { return formatReal(std::floor(m * 10 + 0.5) / 10) + " m"; }

} // namespace

const char* reasonCode(Unstowable r)
{
    switch (r) {
    case Unstowable::noContainerAllowed: return "rules";
    case Unstowable::tooLong: return "length";
    case Unstowable::belowMbrEverywhere: return "mbr";
    case Unstowable::noRoom: return "room";
    case Unstowable::layingOrder: return "order";
    case Unstowable::listMoment: return "list-moment";
    case Unstowable::pinnedContainer: return "pinned";
    }
    // Reached only for a value outside the listed cases, so the code is then empty.
    return "";
}

const char* obstacleCode(Obstacle o)
{
    switch (o) {
    case Obstacle::refused: return "refused";
    case Obstacle::overLimit: return "over-limit";
    case Obstacle::limit: return "limit";
    case Obstacle::bent: return "bent";
    case Obstacle::full: return "full";
    case Obstacle::order: return "order";
    }
    return "";
}

const char* limitCode(FillLimit l)
{
    switch (l) {
    case FillLimit::weight: return "weight";
    case FillLimit::volume: return "volume";
    case FillLimit::height: return "height";
    // No limit gives an empty code, which describeNote uses to leave out the limit's parenthesis.
    case FillLimit::none: return "";
    }
    return "";
}

const char* refusalCode(ContainerRefusal r)
{
    switch (r) {
    case ContainerRefusal::ruleApplies: return "rule";
    case ContainerRefusal::reelTypeNotAllowed: return "reel-type";
    case ContainerRefusal::invalid: return "invalid";
    case ContainerRefusal::none: return "";
    }
    return "";
}

std::string describeNote(const ContainerNote& n, const std::string& container, double metres,
                         const std::string& ruleText)
{
    const std::string limit = limitCode(n.limit);
    switch (n.obstacle) {
    case Obstacle::refused:
        switch (n.refusal) {
        case ContainerRefusal::ruleApplies:
            // The rule warning is quoted only when one is given; an empty ruleText ends the
            // sentence at the person.
            return container + ": its diameter rule is in force; the planner leaves it to a person" +
                   (ruleText.empty() ? std::string() : " (\"" + ruleText + "\")");
        case ContainerRefusal::reelTypeNotAllowed:
            return container + ": the mounted reel type is not allowed on its position";
        case ContainerRefusal::invalid:
            return container + ": its values break a validity rule; correct its settings";
        // A refused note without a refusal kind falls through to the generic sentence below.
        case ContainerRefusal::none: break;
        }
        return container + ": not used by the planner";
    case Obstacle::overLimit:
        return container + ": already over a limit with the sections it holds";
    case Obstacle::order:
        return container + ": it would lie above " + n.keptSection + ", laid before it (sequence " +
               std::to_string(n.keptSequence) + ")";
    case Obstacle::bent:
        return container + ": bent below its minimum bend radius there";
    case Obstacle::limit:
        // Room is the length that fits. For a 500 m section with room 320.4, the sentence gives
        // 320.4 m taken and 179.6 m too long.
        if (n.room > 0)
            return container + ": takes only " + metresText(n.room) + " of it even empty (" + limit +
                   "); it is " + metresText(metres - n.room) + " too long";
        return container + ": over the " + limit + " limit with it alone";
    case Obstacle::full:
        if (n.room > 0)
            return container + ": room for " + metresText(n.room) + " of it beside the sections planned there (" +
                   limit + "); it takes " + metresText(metres - n.room) + " more";
        // When the note names no limit, the sentence is the same without the parenthesis.
        if (!limit.empty())
            return container + ": no room beside the sections planned there (" + limit + ")";
        return container + ": no room beside the sections planned there";
    }
    return container;
}

} // namespace spoolmar::plan
