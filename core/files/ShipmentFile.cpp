/*
 * Reads and writes a shipment file, whose root Carregamento holds the name, the Navio element, the
 * structures, the wells, the section types and the sections. Reading fills the fixed-size well and
 * type tables in file order and resolves each section's structure code through case-folded lookup
 * tables. Each section's container is found by index, and sections are handed to their containers
 * in batches. Writing builds a fresh document and replaces the caller's only after the file was
 * saved, so a failed save leaves the document untouched.
 */
#include "core/files/ShipmentFile.h"

#include <strings.h>

#include <unordered_map>
#include <vector>

#include "core/files/ShipFile.h"
#include "core/files/XmlRead.h"
#include "core/support/Text.h"

namespace {

// The shipment holds exactly ten wells and ten types; anything past them, or a
// section naming one outside them, makes the file invalid rather than being stored.
int32_t tableIndex(AttrReader& in, const char* name, size_t size)
{
    // With a size of ten, values 0 to 9 pass; -1 or 10 throw with the attribute named, e.g.
    // "'poco' out of range: 10".
    const int32_t i = in.integer(name);
    if (i < 0 || static_cast<size_t>(i) >= size)
        throw FileFormatError(std::string("'") + name + "' out of range: " + std::to_string(i));
    return i;
}

} // namespace

bool readShipment(Carregamento& shipment, XmlDocument& doc)
{
    // load throws FileFormatError when the file cannot be read or is malformed, before the
    // shipment is touched.
    doc.load();
    const pugi::xml_node root = requireChild(doc.doc, "Carregamento");
    {
        AttrReader in(root);
        shipment.nome = in.text("nome");
        // The version attribute is read but its value is not kept.
        in.text("ver");
    }
    readNavio(shipment.navio, root);
    shipment.estruturas.readEstruturas(root);

    size_t i = 0;
    for (const pugi::xml_node& n : requireChild(root, "Pocos").children("Poco")) {
        // Wells fill the table from index 0 in file order; when the file holds fewer, the
        // remaining entries keep what they held.
        if (i >= shipment.pocos.size())
            throw FileFormatError("more than ten wells");
        AttrReader in(n);
        shipment.pocos[i].nome = in.text("nome");
        shipment.pocos[i].cor = in.integer("cor");
        ++i;
    }
    i = 0;
    for (const pugi::xml_node& n : requireChild(root, "Tipos").children("Tipo")) {
        if (i >= shipment.tipos.size())
            throw FileFormatError("more than ten section types");
        AttrReader in(n);
        shipment.tipos[i].nome = in.text("nome");
        shipment.tipos[i].sigla = in.text("sigla");
        ++i;
    }

    // Structure codes are found through a table built once, first entry of a code first.
    std::unordered_map<std::string, Estrutura*> byFoldedCode;
    for (int i = 0; i < shipment.estruturas.numEstruturas(); ++i) {
        Estrutura* e = shipment.estruturas.estruturaAt(i);
        // emplace keeps the first structure for a folded code, so of two codes that differ only in
        // case the earlier one is found.
        byFoldedCode.emplace(foldCase(e->cod), e);
    }
    std::unordered_map<std::string, Estrutura*> byCode;  // as spelt in the file
    auto findStructure = [&](const char* cod) -> Estrutura* {
        auto it = byCode.find(cod);
        if (it != byCode.end())
            return it->second;
        auto f = byFoldedCode.find(foldCase(cod));
        Estrutura* e = f == byFoldedCode.end() ? nullptr : f->second;
        // Misses are cached too, as nullptr, so a code repeated over many sections is folded only
        // once.
        byCode.emplace(cod, e);
        return e;
    };

    // Sections are gathered per container and handed over together, so each
    // container's weight is summed once; whatever was read before a failure
    // is handed over all the same.
    std::vector<std::vector<std::unique_ptr<Tramo>>> read(static_cast<size_t>(shipment.navio.numContainers()));
    auto handOver = [&] {
        for (size_t c = 0; c < read.size(); ++c)
            if (!read[c].empty())
                shipment.navio.containerAt(static_cast<int>(c))->addTramos(std::move(read[c]));
        // Cleared so that any further call hands nothing over.
        read.clear();
    };
    try {
        for (const pugi::xml_node& n : requireChild(root, "Tramos").children("Tramo")) {
            AttrReader in(n);
            auto t = std::make_unique<Tramo>();
            t->est = findStructure(in.text("est"));
            // An unknown structure code ends the read with false; the sections read so far still
            // go to their containers, and salvo is left as it was.
            if (!t->est) {
                handOver();
                return false;
            }
            t->cont = in.integer("cont");
            // A container index the ship does not have also ends the read with false.
            if (!shipment.navio.containerAt(t->cont)) {
                handOver();
                return false;
            }
            t->comp = in.real("comp");
            // Wells and types are referred to by index into the fixed tables; tableIndex throws
            // for an index outside them.
            t->poco = &shipment.pocos[static_cast<size_t>(tableIndex(in, "poco", shipment.pocos.size()))];
            t->num = in.text("num");
            t->obs = in.text("obs");
            t->tipo = &shipment.tipos[static_cast<size_t>(tableIndex(in, "tipo", shipment.tipos.size()))];
            // "true" in any mix of case sets cheia; every other value, an empty one included,
            // clears it.
            t->cheia = strcasecmp(in.text("cheia"), "true") == 0;
            t->pAc = in.real("pAc");
            t->fTer = in.integer("fTer");
            t->fFlan = in.integer("fFlan");
            t->fEnrij = in.integer("fEnrij");
            t->fLaps = in.integer("fLaps");
            t->tTer = in.integer("tTer");
            t->tFlan = in.integer("tFlan");
            t->tEnrij = in.integer("tEnrij");
            t->tLaps = in.integer("tLaps");
            read[static_cast<size_t>(t->cont)].push_back(std::move(t));
        }
    } catch (...) {
        // Exceptions from AttrReader or tableIndex still hand over what was read before being
        // rethrown.
        handOver();
        throw;
    }
    handOver();
    // Only a read that reached the end marks the shipment saved.
    shipment.salvo = true;
    return true;
}

bool writeShipment(Carregamento& shipment, XmlDocument& doc)
{
    // Built apart so that doc keeps its old content when saving fails.
    XmlDocument fresh;
    fresh.fileName = doc.fileName;
    pugi::xml_node root = fresh.doc.append_child("Carregamento");
    putText(root, "nome", shipment.nome);
    putText(root, "ver", "0.1.0");
    writeNavio(shipment.navio, root);
    shipment.estruturas.writeEstruturas(root);

    pugi::xml_node wells = root.append_child("Pocos");
    for (const Poco& p : shipment.pocos) {
        pugi::xml_node n = wells.append_child("Poco");
        putText(n, "nome", p.nome);
        putInt(n, "cor", p.cor);
    }
    pugi::xml_node types = root.append_child("Tipos");
    for (const TramoTipo& t : shipment.tipos) {
        pugi::xml_node n = types.append_child("Tipo");
        putText(n, "nome", t.nome);
        putText(n, "sigla", t.sigla);
    }
    pugi::xml_node sections = root.append_child("Tramos");
    // Sections are written grouped by container, in container order, matching how a read gathers
    // them.
    for (int c = 0; c < shipment.navio.numContainers(); ++c) {
        const Container* cont = shipment.navio.containerAt(c);
        if (!cont)
            continue;
        for (const auto& t : cont->tramos()) {
            pugi::xml_node n = sections.append_child("Tramo");
            // A section without a structure is written with an empty code, and one without a well
            // or type with index 0.
            putText(n, "est", t->est ? t->est->cod : std::string());
            putInt(n, "cont", c);
            putReal(n, "comp", t->comp);
            putInt(n, "poco", t->poco ? t->poco->id : 0);
            putText(n, "num", t->num);
            putText(n, "obs", t->obs);
            putInt(n, "tipo", t->tipo ? t->tipo->id : 0);
            putBool(n, "cheia", t->cheia);
            putReal(n, "pAc", t->pAc);
            putInt(n, "fTer", t->fTer);
            putInt(n, "fFlan", t->fFlan);
            putInt(n, "fEnrij", t->fEnrij);
            putInt(n, "fLaps", t->fLaps);
            putInt(n, "tTer", t->tTer);
            putInt(n, "tFlan", t->tFlan);
            putInt(n, "tEnrij", t->tEnrij);
            putInt(n, "tLaps", t->tLaps);
        }
    }

    // On failure the shipment stays unsaved and doc is unchanged.
    if (!fresh.save())
        return false;
    doc.doc = std::move(fresh.doc);
    shipment.salvo = true;
    return true;
}
