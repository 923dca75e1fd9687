#pragma once
#include <string>

#include "core/plan/LoadPlanner.h"

// Why a section was left out, in words and in the codes of the plan's JSON.
namespace spoolmar::plan {

// "rules", "length", "mbr", "room", "order".
const char* reasonCode(Unstowable r);
// "refused", "over-limit", "limit", "bent", "full", "order".
const char* obstacleCode(Obstacle o);
// "weight", "volume", "height" or "".
const char* limitCode(FillLimit l);
// "rule", "reel-type", "invalid" or "".
const char* refusalCode(ContainerRefusal r);
// One container's note in English, naming the container: what keeps the
// section out and what would make it fit. metres: the section's length.
// ruleText: the container's rule warning, quoted when its rule is in force.
std::string describeNote(const ContainerNote& note, const std::string& container, double metres,
                         const std::string& ruleText = {});

} // namespace spoolmar::plan
