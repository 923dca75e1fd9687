#include "core/formats/ShipFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/formats/LockAttributeText.h"
#include "core/formats/XmlFileRead.h"
#include "core/formats/XmlRead.h"
#include "core/support/Text.h"

namespace {

// The words of a text separated by blanks, as a stream in the C locale splits them.
std::vector<std::string_view> words(std::string_view text)
{
    auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && blank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !blank(text[i]))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

std::shared_ptr<Container> readContainer(const Navio& ship, const pugi::xml_node& node)
{
    AttrReader in(node);
    const int32_t kind = in.integer("tipo");
    std::shared_ptr<Container> c;
    if (kind == kReel) {
        auto reel = std::make_shared<Carretel>();
        reel->altSup = in.real("altSup");
        reel->leftRed = in.real("leftRed");
        reel->rightRed = in.real("rightRed");
        // An id that names no reel type of the ship is dropped: the reel must
        // never refer to a type the ship does not hold. It is kept aside so that
        // the programs can say so instead of mounting another drum without a word.
        for (const std::string_view& word : words(in.text("perm"))) {
            auto id = parseInt(word);
            if (!id)
                throw FileFormatError("bad reel type id '" + std::string(word) + "' in 'perm' of <Container>");
            if (auto t = ship.findCarretelTipo(*id)) {
                reel->perm.push_back(t);
                if (reel->perm.size() == 1)
                    reel->setCarretelTipo(t);
            } else {
                reel->unknownTypeIds.push_back({"perm", *id});
            }
        }
        const int32_t carr = in.integer("carr");
        if (auto t = ship.findCarretelTipo(carr))
            reel->setCarretelTipo(t);
        else if (carr != -1)
            reel->unknownTypeIds.push_back({"carr", carr});
        c = reel;
    } else if (kind == kBasket || kind == kCarousel) {
        if (kind == kBasket)
            c = std::make_shared<Cesta>();
        else
            c = std::make_shared<Carrossel>();
        c->descr = in.text("descr");
        c->diamExt = in.real("diamExt");
        c->diamInt = in.real("diamInt");
        c->largura = in.real("largura");
        c->pCont = in.real("pCont");
        c->cap = in.real("cap");
    } else {
        throw FileFormatError("unknown container kind " + std::to_string(kind) + " in <Container>");
    }

    c->nome = in.text("nome");
    c->tipo = kind;  // the same attribute, read above
    if (const char* g = in.find("group")) {
        c->group = g;
        c->emGrupo = true;
    }
    c->diamExtRed = in.real("diamExtRed");
    c->diamIntRed = in.real("diamIntRed");
    c->fSegPeso = in.real("fSegPeso");
    c->fSegVol = in.real("fSegVol");
    if (const char* set = in.find("rule_set")) {
        const char* tag = in.text("rule_tag");
        const char* text = in.text("rule_text");
        if (std::strcmp(set, "true") == 0)
            c->setRule(tag, text);
    }
    c->x = in.real("x");
    c->y = in.real("y");
    c->vx = in.integer("vx");
    c->vy = in.integer("vy");
    // Only a shipment's containers are pinned; older files have no pins.
    if (const char* pin = in.find("fixo"))
        c->pinned = std::strcmp(pin, "true") == 0;
    return c;
}

void writeContainer(const Container& c, pugi::xml_node& n, const spoolmar::LabelPlace& label)
{
    putText(n, "nome", c.nome);
    putInt(n, "tipo", c.tipo);
    putText(n, "group", c.group);
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        putInt(n, "carr", reel->carr ? reel->carr->id : -1);
        std::string perm;
        for (const auto& t : reel->perm)
            if (t)
                perm += std::to_string(t->id) + ' ';
        putText(n, "perm", perm);
        putReal(n, "altSup", reel->altSup);
        putReal(n, "leftRed", reel->leftRed);
        putReal(n, "rightRed", reel->rightRed);
    } else {
        putText(n, "descr", c.descr);
        putReal(n, "diamExt", c.diamExt);
        putReal(n, "diamInt", c.diamInt);
        putReal(n, "largura", c.largura);
        putReal(n, "pCont", c.pCont);
        putReal(n, "cap", c.cap);
    }
    putReal(n, "diamExtRed", c.diamExtRed);
    putReal(n, "diamIntRed", c.diamIntRed);
    putReal(n, "fSegPeso", c.fSegPeso);
    putReal(n, "fSegVol", c.fSegVol);
    putReal(n, "x", c.x);
    putReal(n, "y", c.y);
    putInt(n, "vx", label.vx);
    putInt(n, "vy", label.vy);
    putBool(n, "rule_set", c.rule.rule_set);
    putText(n, "rule_tag", c.rule.rule_tag);
    putText(n, "rule_text", c.rule.rule_text);
    // Optional: a reader that does not know it passes it by.
    if (c.pinned)
        putBool(n, "fixo", true);
}

// A lost list element reads as an empty list: nothing in it can dangle.
pugi::xml_object_range<pugi::xml_named_node_iterator> childrenOf(const pugi::xml_node& parent,
                                                                 const char* list, const char* item)
{
    return parent.child(list).children(item);
}

} // namespace

void readNavio(Navio& ship, const pugi::xml_node& parent)
{
    const std::string lock = ship.lock;
    ship.reset();
    ship.lock = lock;

    const pugi::xml_node nav = requireChild(parent, "Navio");
    AttrReader in(nav);
    ship.nome = in.text("nome");
    in.text("fver");
    ship.comp = in.integer("comp");
    ship.largura = in.integer("largura");

    for (const pugi::xml_node& n : childrenOf(nav, "Carreteis", "Carretel")) {
        AttrReader a(n);
        auto t = std::make_shared<CarretelTipo>();
        t->id = a.integer("id");
        t->nome = a.text("nome");
        t->diamExt = a.real("diamExt");
        t->diamInt = a.real("diamInt");
        t->largura = a.real("largura");
        t->pCont = a.real("pCont");
        t->cap = a.real("cap");
        // Two types of one name (letter case aside) are both kept: dropping one would
        // mount another drum on the reels that use it. The validity rules report them.
        if (!ship.addCarretelTipo(t))
            ship.carretelTipos.push_back(std::move(t));
    }

    // Names are looked up through an index of the folded names, so a ship of
    // many thousands of containers reads in linear time. As when a container is
    // added, the first of a name is kept and a later one of the same name dropped.
    std::unordered_map<std::string, std::shared_ptr<Container>> byName;
    for (const pugi::xml_node& n : childrenOf(nav, "Containers", "Container")) {
        std::shared_ptr<Container> c = readContainer(ship, n);
        if (c && byName.try_emplace(foldCase(c->nome), c).second)
            ship.containers.push_back(std::move(c));
    }

    for (const pugi::xml_node& n : childrenOf(nav, "Grupos", "Group")) {
        AttrReader a(n);
        ContainerGroup g;
        g.nome = a.text("nome");
        if (auto cor = a.optionalInteger("cor"))
            g.cor = static_cast<Color>(*cor);
        for (const pugi::xml_node& m : n.children("Container")) {
            AttrReader ma(m);
            // A member naming no container of the ship is dropped.
            const auto found = byName.find(foldCase(ma.text("nome")));
            if (found != byName.end())
                g.membros.push_back(found->second);
        }
        ship.addGroup(&g);
    }

    for (const pugi::xml_node& n : childrenOf(nav, "Shape", "Coord")) {
        AttrReader a(n);
        Coord p;
        p.x = a.real("x");
        p.y = a.real("y");
        p.cmd = a.integer("cmd");
        ship.shape.push_back(p);
    }
}

namespace {

// The ship with each container's label panel at labels[i] (one per ship.containers).
void writeNavioWith(const Navio& ship, pugi::xml_node& parent, const std::vector<spoolmar::LabelPlace>& labels)
{
    pugi::xml_node nav = parent.append_child("Navio");
    putText(nav, "nome", ship.nome);
    putText(nav, "fver", "1.0.0");
    putInt(nav, "comp", ship.comp);
    putInt(nav, "largura", ship.largura);

    pugi::xml_node types = nav.append_child("Carreteis");
    for (const auto& t : ship.carretelTipos) {
        if (!t)
            continue;
        pugi::xml_node n = types.append_child("Carretel");
        putInt(n, "id", t->id);
        putText(n, "nome", t->nome);
        putReal(n, "diamExt", t->diamExt);
        putReal(n, "diamInt", t->diamInt);
        putReal(n, "largura", t->largura);
        putReal(n, "pCont", t->pCont);
        putReal(n, "cap", t->cap);
    }

    pugi::xml_node conts = nav.append_child("Containers");
    for (size_t i = 0; i < ship.containers.size(); ++i) {
        const auto& c = ship.containers[i];
        if (!c)
            continue;
        pugi::xml_node n = conts.append_child("Container");
        writeContainer(*c, n, labels[i]);
    }

    pugi::xml_node groups = nav.append_child("Grupos");
    for (const auto& g : ship.grupos) {
        pugi::xml_node n = groups.append_child("Group");
        putText(n, "nome", g.nome);
        putInt(n, "cor", static_cast<int32_t>(g.cor));
        for (const auto& m : g.membros) {
            if (!m)
                continue;
            pugi::xml_node mn = n.append_child("Container");
            putText(mn, "nome", m->nome);
        }
    }

    pugi::xml_node shape = nav.append_child("Shape");
    for (const auto& p : ship.shape) {
        pugi::xml_node n = shape.append_child("Coord");
        putReal(n, "x", p.x);
        putReal(n, "y", p.y);
        putInt(n, "cmd", p.cmd);
    }
}

}  // namespace

void writeNavio(const Navio& ship, pugi::xml_node& parent)
{
    std::vector<spoolmar::LabelPlace> labels;
    labels.reserve(ship.containers.size());
    for (const auto& c : ship.containers)
        labels.push_back(c ? spoolmar::LabelPlace{c->vx, c->vy} : spoolmar::LabelPlace{});
    writeNavioWith(ship, parent, labels);
}

namespace spoolmar {

std::vector<LabelPlace> labelPlaces(const Navio& ship)
{
    std::vector<LabelPlace> places(ship.containers.size());
    std::vector<size_t> left, right;
    bool toLeft = true;
    for (size_t i = 0; i < ship.containers.size(); ++i) {
        const auto& c = ship.containers[i];
        if (!c)
            continue;
        places[i] = {c->vx, c->vy};
        if (c->x < -2) {
            left.push_back(i);
        } else if (c->x > 2) {
            right.push_back(i);
        } else {
            (toLeft ? left : right).push_back(i);
            toLeft = !toLeft;
        }
    }
    auto place = [&](std::vector<size_t>& column, int32_t vx) {
        std::stable_sort(column.begin(), column.end(), [&](size_t a, size_t b) {
            return ship.containers[a]->y > ship.containers[b]->y;
        });
        const int n = static_cast<int>(column.size());
        for (int i = 0; i < n; ++i)
            places[column[static_cast<size_t>(i)]] = {vx, (777 / n) * i + 20};
    };
    place(left, 595);
    place(right, 1135);
    return places;
}

}  // namespace spoolmar

spoolmar::ReadResult readShipDocument(Navio& ship, const XmlDocument& doc)
{
    return spoolmar::parseXmlDocument(doc, "SpoolmarShip", [&] {
        const pugi::xml_node root = doc.doc.document_element();
        AttrReader in(root);
        ship.lock = in.text("lock");
        readNavio(ship, root);
        return spoolmar::ReadResult{};
    });
}

spoolmar::ReadResult loadShip(Navio& ship, XmlDocument& doc)
{
    spoolmar::ReadResult loaded = spoolmar::loadXmlFile(doc);
    if (!loaded)
        return loaded;
    // Read aside: a refused file leaves the ship as it was.
    Navio read;
    spoolmar::ReadResult result = readShipDocument(read, doc);
    if (result)
        ship = std::move(read);
    return result;
}

spoolmar::SaveResult saveShip(const Navio& ship, XmlDocument& doc)
{
    try {
        // Built aside and taken only once the file is written, so the document
        // keeps matching the file when the write fails.
        XmlDocument fresh;
        fresh.fileName = doc.fileName;
        pugi::xml_node root = fresh.doc.append_child("SpoolmarShip");
        putText(root, "lock", ship.lock);
        // The file gets fresh label places; the ship in memory keeps its own.
        writeNavioWith(ship, root, spoolmar::labelPlaces(ship));
        spoolmar::SaveResult saved = fresh.save();
        if (saved)
            doc.doc = std::move(fresh.doc);
        return saved;
    } catch (const std::exception& e) {
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, doc.fileName, e.what());
    }
}

spoolmar::SaveResult writeLock(Navio& ship, XmlDocument& doc, const std::string& value)
{
    pugi::xml_node root = doc.doc.child("SpoolmarShip");
    if (!root)
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, doc.fileName, "no ship read to lock");
    // Only the attribute changes in the file; the rest of it stays as it is on disk.
    const spoolmar::LockChange change = spoolmar::setLockInFile(doc.fileName, "SpoolmarShip", value);
    if (!change.read)
        return spoolmar::SaveResult::failed(spoolmar::SaveFault::WriteFailed, doc.fileName,
                                            change.read.detail.empty() ? "not a ship file" : change.read.detail);
    if (!change.saved)
        return change.saved;
    pugi::xml_attribute a = root.attribute("lock");
    if (!a)
        a = root.prepend_attribute("lock");
    a.set_value(spoolmar::text::xmlSafeText(value).c_str());
    ship.lock = value;
    return {};
}
