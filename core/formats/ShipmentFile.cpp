#include "core/formats/ShipmentFile.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/formats/ShipFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlFileRead.h"
#include "core/formats/XmlRead.h"
#include "core/formats/XmlSetAside.h"
#include "core/support/Text.h"
#include "core/validity/CoverRules.h"
#include "core/validity/PlausibleBounds.h"

namespace {

// The shipment holds exactly ten wells and ten types; anything past them, or a
// section naming one outside them, makes the file invalid rather than being stored.
template <size_t N>
[[gnu::always_inline]] inline int32_t tableIndex(ItemReader& in, const char (&name)[N], size_t size)
{
    const int32_t i = in.integer(name);
    if (i < 0 || static_cast<size_t>(i) >= size)
        throw FileFormatError(std::string("'") + name + "' out of range: " + std::to_string(i));
    return i;
}

// "true" in any letter case, as strcasecmp would have it in the C locale.
bool isTrue(const char* v)
{
    return (v[0] | 0x20) == 't' && (v[1] | 0x20) == 'r' && (v[2] | 0x20) == 'u' && (v[3] | 0x20) == 'e'
        && v[4] == '\0';
}

// Structure codes as spelt in the file, each resolved once: an open hash table
// keyed by the text itself, so a section's code is found in one pass over its
// text, without copying or folding it again. Codes are matched without regard
// to letter case, and the first structure of a code wins.
class CodeTable {
public:
    explicit CodeTable(BDEstruturas& db) : slots_(64)
    {
        for (int i = 0; i < db.numEstruturas(); ++i) {
            Estrutura* e = db.estruturaAt(i);
            byFoldedCode_.emplace(foldCase(e->cod), e);
        }
    }

    Estrutura* find(const char* cod)
    {
        // Sections mostly come in runs of one structure: the code just found
        // is tried first, which costs no more than hashing it. The text is the
        // document's, which outlives the table.
        if (lastCode_) {
            const char* a = cod;
            const char* b = lastCode_;
            while (*a && *a == *b) {
                ++a;
                ++b;
            }
            if (*a == *b)
                return lastFound_;
        }
        Estrutura* found = lookUp(cod);
        lastCode_ = cod;
        lastFound_ = found;
        return found;
    }

private:
    Estrutura* lookUp(const char* cod)
    {
        uint64_t h = 14695981039346656037ull;  // FNV-1a
        size_t len = 0;
        for (; cod[len]; ++len)
            h = (h ^ static_cast<unsigned char>(cod[len])) * 1099511628211ull;
        const std::string_view text(cod, len);
        for (size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (!s.used)
                return add(s, h, text);
            if (s.hash == h && s.code == text)
                return s.structure;
        }
    }

    struct Slot {
        bool used = false;
        uint64_t hash = 0;
        std::string code;
        Estrutura* structure = nullptr;
    };

    Estrutura* add(Slot& s, uint64_t h, std::string_view text)
    {
        auto f = byFoldedCode_.find(foldCase(text));
        s = {true, h, std::string(text), f == byFoldedCode_.end() ? nullptr : f->second};
        Estrutura* found = s.structure;
        if (++count_ * 2 > slots_.size())
            grow();
        return found;
    }

    void grow()
    {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.size() * 2));
        for (Slot& s : old) {
            if (!s.used)
                continue;
            size_t i = s.hash & (slots_.size() - 1);
            while (slots_[i].used)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = std::move(s);
        }
    }

    std::unordered_map<std::string, Estrutura*> byFoldedCode_;
    std::vector<Slot> slots_;  // a power of two, at most half full
    size_t count_ = 0;
    const char* lastCode_ = nullptr;  // the code last asked for
    Estrutura* lastFound_ = nullptr;
};

// A text value into a string just made: most observations are empty, and an
// empty string needs no assignment. Appending to an empty string is the same
// as assigning, without assignment's care for a source inside the string.
inline void setText(std::string& to, const char* v)
{
    if (*v)
        to.append(v);
}

// Laying orders a packing list takes.
constexpr int32_t kMaxSequence = spoolmar::bounds::kMaxLayingOrder;

// One <Tramo>, stowed or not; null when it names a structure the file lacks.
std::unique_ptr<Tramo> readSection(ItemReader& in, Carregamento& shipment, CodeTable& codes)
{
    // Every member has its initializer; this only skips zeroing the block first.
    auto t = std::make_unique_for_overwrite<Tramo>();
    t->est = codes.find(in.text("est"));
    if (!t->est)
        return nullptr;
    t->cont = in.integer("cont");
    t->comp = in.real("comp");
    t->poco = &shipment.pocos[static_cast<size_t>(tableIndex(in, "poco", shipment.pocos.size()))];
    setText(t->num, in.text("num"));
    setText(t->obs, in.text("obs"));
    t->tipo = &shipment.tipos[static_cast<size_t>(tableIndex(in, "tipo", shipment.tipos.size()))];
    t->cheia = isTrue(in.text("cheia"));
    t->pAc = in.real("pAc");
    t->fTer = in.integer("fTer");
    t->fFlan = in.integer("fFlan");
    t->fEnrij = in.integer("fEnrij");
    t->fLaps = in.integer("fLaps");
    t->tTer = in.integer("tTer");
    t->tFlan = in.integer("tFlan");
    t->tEnrij = in.integer("tEnrij");
    t->tLaps = in.integer("tLaps");
    // The laying order, kept for stowed sections too; older files have none.
    t->sequence = in.optionalInteger("seq").value_or(0);
    if (t->sequence < 0 || t->sequence > kMaxSequence)
        throw FileFormatError("'seq' out of range: " + std::to_string(t->sequence));
    // Pinned by the user; older files have no pins.
    if (const char* pin = in.find("fixo"))
        t->pinned = isTrue(pin);
    // What its packing list asked of a plan; older files ask nothing.
    if (const char* v = in.find("destino"))
        setText(t->askedContainer, v);
    if (const char* v = in.find("prefere"))
        setText(t->preferred, v);
    return t;
}

pugi::xml_node writeSection(pugi::xml_node& list, const Tramo& t, int cont)
{
    pugi::xml_node n = list.append_child("Tramo");
    putText(n, "est", t.est ? t.est->cod : std::string());
    putInt(n, "cont", cont);
    putReal(n, "comp", t.comp);
    putInt(n, "poco", t.poco ? t.poco->id : 0);
    putText(n, "num", t.num);
    putText(n, "obs", t.obs);
    putInt(n, "tipo", t.tipo ? t.tipo->id : 0);
    putBool(n, "cheia", t.cheia);
    putReal(n, "pAc", t.pAc);
    putInt(n, "fTer", t.fTer);
    putInt(n, "fFlan", t.fFlan);
    putInt(n, "fEnrij", t.fEnrij);
    putInt(n, "fLaps", t.fLaps);
    putInt(n, "tTer", t.tTer);
    putInt(n, "tFlan", t.tFlan);
    putInt(n, "tEnrij", t.tEnrij);
    putInt(n, "tLaps", t.tLaps);
    // Optional: a reader that does not know it passes it by.
    if (t.sequence > 0)
        putInt(n, "seq", t.sequence);
    if (t.pinned)
        putBool(n, "fixo", true);
    if (!t.askedContainer.empty())
        putText(n, "destino", t.askedContainer);
    if (!t.preferred.empty())
        putText(n, "prefere", t.preferred);
    return n;
}

} // namespace

namespace {

// The report's cover page, an element older readers pass by. Every attribute may be
// missing (an empty text); what is there must obey the cover's rules.
void readCover(spoolmar::CoverPage& c, const pugi::xml_node& n)
{
    auto text = [](const char* v) { return v ? std::string(v) : std::string(); };
    AttrReader in(n);
    c.customer = text(in.find("cliente"));
    c.vessel = text(in.find("embarcacao"));
    c.project = text(in.find("projeto"));
    c.documentNumber = text(in.find("documento"));
    c.revision = text(in.find("revisao"));
    c.issueDate = text(in.find("emissao"));
    c.prepared = {text(in.find("elaborador")), text(in.find("elaboradoEm"))};
    c.checked = {text(in.find("verificador")), text(in.find("verificadoEm"))};
    c.approved = {text(in.find("aprovador")), text(in.find("aprovadoEm"))};
    for (const pugi::xml_node& r : itemsOf(n, "Revisao")) {
        // Counted as read, so that a file of a million rows is refused early.
        if (c.history.size() >= spoolmar::kCoverRevisionLimit)
            throw FileFormatError("more than " + std::to_string(spoolmar::kCoverRevisionLimit) +
                                  " revisions in <Capa>");
        AttrReader rev(r);
        c.history.push_back({text(rev.find("num")), text(rev.find("data")), text(rev.find("autor")),
                             text(rev.find("descricao"))});
    }
    if (const std::vector<spoolmar::CoverFault> faults = spoolmar::validate(c); !faults.empty())
        throw FileFormatError("bad <Capa>: " + faults.front().text());
}

void writeCover(const spoolmar::CoverPage& c, pugi::xml_node& root)
{
    pugi::xml_node n = root.append_child("Capa");
    putText(n, "cliente", c.customer);
    putText(n, "embarcacao", c.vessel);
    putText(n, "projeto", c.project);
    putText(n, "documento", c.documentNumber);
    putText(n, "revisao", c.revision);
    putText(n, "emissao", c.issueDate);
    putText(n, "elaborador", c.prepared.name);
    putText(n, "elaboradoEm", c.prepared.date);
    putText(n, "verificador", c.checked.name);
    putText(n, "verificadoEm", c.checked.date);
    putText(n, "aprovador", c.approved.name);
    putText(n, "aprovadoEm", c.approved.date);
    for (const spoolmar::Revision& r : c.history) {
        pugi::xml_node row = n.append_child("Revisao");
        putText(row, "num", r.number);
        putText(row, "data", r.date);
        putText(row, "autor", r.author);
        putText(row, "descricao", r.description);
    }
}

spoolmar::ReadResult missingStructure(const spoolmar::xml::ItemCursor& section)
{
    ItemReader in(section.name(), section.attributes());
    return spoolmar::ReadResult::failed(spoolmar::ReadFault::MissingReference, {},
                                        std::string("a section names the structure '") + in.text("est")
                                            + "', which the file does not hold");
}

// An item of a list of sections, which must be a <Tramo>.
void requireSection(const spoolmar::xml::ItemCursor& item, const char* listName)
{
    if (!AttrReader::sameName(item.name(), "Tramo"))
        throw FileFormatError(std::string("unexpected element <") + item.name() + "> in <" + listName + ">");
}

spoolmar::ReadResult missingContainer(int cont)
{
    return spoolmar::ReadResult::failed(spoolmar::ReadFault::MissingReference, {},
                                        "a section is stowed in container " + std::to_string(cont) +
                                            ", which the ship does not have");
}

// Throws FileFormatError for what is malformed; a reference to what the file lacks is
// returned. The sections come from the lists <Tramos> and <NaoEstivados>.
spoolmar::ReadResult parseShipment(Carregamento& shipment, const pugi::xml_node& root,
                                   spoolmar::xml::SetAside& lists)
{
    {
        AttrReader in(root);
        shipment.nome = in.text("nome");
        in.text("ver");
    }
    readNavio(shipment.navio, root);
    readEstruturas(shipment.estruturas, root);

    size_t i = 0;
    for (const pugi::xml_node& n : itemsOf(requireChild(root, "Pocos"), "Poco")) {
        if (i >= shipment.pocos.size())
            throw FileFormatError("more than ten wells");
        AttrReader in(n);
        shipment.pocos[i].nome = in.text("nome");
        shipment.pocos[i].cor = in.integer("cor");
        ++i;
    }
    i = 0;
    for (const pugi::xml_node& n : itemsOf(requireChild(root, "Tipos"), "Tipo")) {
        if (i >= shipment.tipos.size())
            throw FileFormatError("more than ten section types");
        AttrReader in(n);
        shipment.tipos[i].nome = in.text("nome");
        shipment.tipos[i].sigla = in.text("sigla");
        ++i;
    }

    CodeTable codes(shipment.estruturas);
    // Sections are gathered in file order and handed to their containers
    // together, each container's list made at its size at once, so each
    // container's weight is summed once; whatever was read before a failure is
    // handed over all the same. Only sections of a container the ship has are
    // gathered.
    std::vector<std::unique_ptr<Tramo>> read;
    auto handOver = [&] {
        if (read.empty())
            return;
        const size_t containers = static_cast<size_t>(shipment.navio.numContainers());
        std::vector<size_t> counts(containers);
        for (const auto& t : read)
            ++counts[static_cast<size_t>(t->cont)];
        std::vector<std::vector<std::unique_ptr<Tramo>>> lists(containers);
        for (size_t c = 0; c < containers; ++c)
            lists[c].reserve(counts[c]);
        for (auto& t : read)
            lists[static_cast<size_t>(t->cont)].push_back(std::move(t));
        read.clear();
        for (size_t c = 0; c < containers; ++c)
            if (!lists[c].empty())
                shipment.navio.containerAt(static_cast<int>(c))->addTramos(std::move(lists[c]));
    };
    try {
        if (!lists.found("Tramos"))
            throw FileFormatError(std::string("missing element <Tramos> in <") + root.name() + ">");
        for (spoolmar::xml::ItemCursor section = lists.items("Tramos"); section.next();) {
            requireSection(section, "Tramos");
            ItemReader in(section.name(), section.attributes());
            auto t = readSection(in, shipment, codes);
            if (!t || !shipment.navio.containerAt(t->cont)) {
                handOver();
                return t ? missingContainer(t->cont) : missingStructure(section);
            }
            read.push_back(std::move(t));
        }
    } catch (...) {
        handOver();
        throw;
    }
    handOver();

    for (spoolmar::xml::ItemCursor section = lists.items("NaoEstivados"); section.next();) {
        requireSection(section, "NaoEstivados");
        ItemReader in(section.name(), section.attributes());
        auto t = readSection(in, shipment, codes);
        if (!t)
            return missingStructure(section);
        t->cont = -1;
        shipment.naoEstivados.push_back(std::move(t));
    }

    if (const pugi::xml_node cover = root.child("Capa")) {
        if (cover.next_sibling("Capa"))
            throw FileFormatError("more than one <Capa> in <" + std::string(root.name()) + ">");
        readCover(shipment.capa, cover);
    }
    return {};
}

} // namespace

spoolmar::xml::SetAside shipmentSectionLists()
{
    return spoolmar::xml::SetAside{"Tramos", "NaoEstivados"};
}

spoolmar::ReadResult readShipmentDocument(Carregamento& shipment, const XmlDocument& doc)
{
    spoolmar::xml::SetAside lists = shipmentSectionLists();
    lists.lookInTree(doc.doc.document_element());
    return readShipmentDocument(shipment, doc, lists);
}

spoolmar::ReadResult readShipmentDocument(Carregamento& shipment, const XmlDocument& doc,
                                          spoolmar::xml::SetAside& lists)
{
    return spoolmar::parseXmlDocument(doc, "Carregamento", [&] {
        return parseShipment(shipment, doc.doc.document_element(), lists);
    });
}

spoolmar::ReadResult readShipment(Carregamento& shipment, XmlDocument& doc)
{
    // The sections are read apart from the tree, with no tree built for them.
    spoolmar::xml::SetAside lists = shipmentSectionLists();
    spoolmar::ReadResult loaded = spoolmar::loadXmlFile(doc, lists);
    if (!loaded)
        return loaded;
    return readShipmentDocument(shipment, doc, lists);
}

spoolmar::SaveResult writeShipment(Carregamento& shipment, XmlDocument& doc, const std::vector<std::string>& inputs)
{
    XmlDocument fresh;
    fresh.fileName = doc.fileName;
    pugi::xml_node root = fresh.doc.append_child("Carregamento");
    putText(root, "nome", shipment.nome);
    putText(root, "ver", "0.1.0");
    writeNavio(shipment.navio, root);
    writeEstruturas(shipment.estruturas, root);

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
    for (int c = 0; c < shipment.navio.numContainers(); ++c) {
        const Container* cont = shipment.navio.containerAt(c);
        if (!cont)
            continue;
        for (const auto& t : cont->tramos()) {
            writeSection(sections, *t, c);
        }
    }
    // Sections on no container yet, in an element of their own: a reader that
    // does not know it passes it by.
    if (!shipment.naoEstivados.empty()) {
        pugi::xml_node unstowed = root.append_child("NaoEstivados");
        for (const auto& t : shipment.naoEstivados) {
            writeSection(unstowed, *t, -1);
        }
    }
    // The report's cover, written only when there is one: a reader that does not know
    // it passes it by.
    if (!shipment.capa.empty())
        writeCover(shipment.capa, root);

    spoolmar::SaveResult saved = fresh.save(inputs);
    if (!saved)
        return saved;
    doc.doc = std::move(fresh.doc);
    return saved;
}
