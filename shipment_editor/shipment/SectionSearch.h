#pragma once
#include <vector>

#include <QString>

#include "shipment_editor/document/SectionRecord.h"

namespace spoolmar {

class ShipmentDocument;

// A section whose texts hold what was looked for: on container `container` at
// `position` of its stowing order, or not yet stowed (container -1, position in that list).
struct SectionMatch {
    int container = -1;
    int position = -1;
    SectionId id = 0;  // 0 for a section not yet stowed
    bool stowed() const { return container >= 0; }
    bool operator==(const SectionMatch&) const = default;
};

// The sections of the shipment whose number, structure code or description, well,
// section type or observation holds `text`, letter case aside: every container in ship
// order and stowing order, then the sections not yet stowed. Nothing for a blank text.
std::vector<SectionMatch> findSections(const ShipmentDocument& doc, const QString& text);

// The match after `current` in `matches`, round from the last to the first; the first
// when `current` is none of them. -1 when there is none. A stowed section is known by
// its id wherever it went since; one not yet stowed (no id) by its place in that list.
int nextMatch(const std::vector<SectionMatch>& matches, const SectionMatch& current);

}  // namespace spoolmar
