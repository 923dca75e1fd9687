/*
 * Finds the sections of a shipment whose texts contain a given text, ignoring letter case, and
 * steps round the matches found. A section's own number and observation count, and so do its
 * structure's code and description, its well's name and its type's name and abbreviation.
 * findSections walks the containers in ship order, each in stowing order, and then the unstowed
 * list, recording container, position and document id. nextMatch takes that list and the match
 * last shown and gives the index of the one to show next.
 */
#include "shipment_editor/shipment/SectionSearch.h"

#include <string>

#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "shipment_editor/document/ShipmentDocument.h"

namespace spoolmar {

namespace {

bool holds(const std::string& field, const QString& text)
{
    // An empty field is skipped before any conversion, so it never counts as holding the text.
    return !field.empty() && QString::fromStdString(field).contains(text, Qt::CaseInsensitive);
}

bool matches(const Tramo& t, const QString& text)
{
    if (holds(t.num, text) || holds(t.obs, text))
        return true;
    if (t.est && (holds(t.est->cod, text) || holds(t.est->descr, text)))
        return true;
    if (t.poco && holds(t.poco->nome, text))
        return true;
    return t.tipo && (holds(t.tipo->nome, text) || holds(t.tipo->sigla, text));
}

}  // namespace

std::vector<SectionMatch> findSections(const ShipmentDocument& doc, const QString& text)
{
    std::vector<SectionMatch> found;
    const QString wanted = text.trimmed();
    // A blank or whitespace-only text yields no matches at all, rather than every section.
    if (wanted.isEmpty())
        return found;
    const Carregamento& shipment = doc.shipment();
    for (int c = 0; c < shipment.navio.numContainers(); ++c) {
        const Container* container = shipment.navio.containerAt(c);
        int position = 0;
        for (const auto& t : container->tramos()) {
            if (matches(*t, wanted))
                found.push_back({c, position, doc.idOf(t.get())});
            ++position;
        }
    }
    int position = 0;
    for (const auto& t : shipment.naoEstivados) {
        if (matches(*t, wanted))
            found.push_back({-1, position, doc.idOf(t.get())});
        ++position;
    }
    return found;
}

int nextMatch(const std::vector<SectionMatch>& matches, const SectionMatch& current)
{
    if (matches.empty())
        return -1;
    const int n = static_cast<int>(matches.size());
    for (int i = 0; i < n; ++i) {
        const SectionMatch& m = matches[static_cast<size_t>(i)];
        // A stowed section is recognised by id, so it is found again after being moved. An
        // unstowed one is recognised only by its position, and only when current carries a real
        // position.
        const bool same = current.stowed() ? m.id == current.id
                                           : !m.stowed() && current.position >= 0 && m.position == current.position;
        if (same)
            return (i + 1) % n;
    }
    // Current is found nowhere, for example a default SectionMatch with position -1, so the search
    // restarts at the first match.
    return 0;
}

}  // namespace spoolmar
