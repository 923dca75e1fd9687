/*
 * Compares a shipment's structures with a database's entries of the same code and writes each
 * difference as one line. structureChanges pairs each shipment structure with the first database
 * entry whose code matches under sameName, and keeps the pairs that differ in anything but the
 * code's spelling. text then lists only the fields whose written values differ.
 */
#include "core/validity/StructureChanges.h"

#include "core/support/NumberFormat.h"
#include "core/shipment/BDEstruturas.h"
#include "core/validity/Validity.h"

namespace spoolmar {

std::string StructureChange::text() const
{
    std::string out = mine.cod + ":";
    bool first = true;
    // Values are compared as text, so two numbers that formatReal writes the same way are not
    // listed. The first item gets a space and each later one a comma.
    auto item = [&](const char* field, const std::string& a, const std::string& b) {
        if (a == b)
            return;
        out += std::string(first ? " " : ", ") + field + " " + a + " -> " + b;
        first = false;
    };
    const std::pair<const char*, double Estrutura::*> numbers[] = {
        {"diamExt", &Estrutura::diamExt}, {"diamInt", &Estrutura::diamInt},   {"mbr", &Estrutura::mbr},
        {"pCheia", &Estrutura::pCheia},   {"pVazia", &Estrutura::pVazia},     {"pCheiaAg", &Estrutura::pCheiaAg},
        {"pVaziaAg", &Estrutura::pVaziaAg}};
    for (const auto& [field, member] : numbers)
        item(field, formatReal(mine.*member), formatReal(theirs.*member));
    item("tipo", std::to_string(mine.tipo), std::to_string(theirs.tipo));
    item("fab", "\"" + mine.fab + "\"", "\"" + theirs.fab + "\"");
    item("descr", "\"" + mine.descr + "\"", "\"" + theirs.descr + "\"");
    item("obs", "\"" + mine.obs + "\"", "\"" + theirs.obs + "\"");
    return out;
}

std::vector<StructureChange> structureChanges(const BDEstruturas& shipment, const BDEstruturas& db)
{
    std::vector<StructureChange> out;
    for (int i = 0; i < shipment.numEstruturas(); ++i) {
        const Estrutura& mine = *shipment.estruturaAt(i);
        for (int j = 0; j < db.numEstruturas(); ++j) {
            const Estrutura& theirs = *db.estruturaAt(j);
            if (!sameName(mine.cod, theirs.cod))
                continue;
            // Only the code's spelling is copied over. A code that differs only in letter case or
            // blanks is not a change, and every other field decides.
            Estrutura same = theirs;
            same.cod = mine.cod;  // the code's spelling is the shipment's
            if (!(same == mine))
                out.push_back({mine, same});
            // Only the first database entry with a matching code is compared.
            break;
        }
    }
    return out;
}

}  // namespace spoolmar
