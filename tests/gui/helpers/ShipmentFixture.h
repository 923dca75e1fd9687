#pragma once
// A small shipment built in code for the shipment window and view tests: a ship
// with a reel, a basket and a carousel, two groups, a few sections.
#include <memory>
#include <string>

#include <QString>

#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/formats/ShipmentFile.h"
#include "core/shipment/Carregamento.h"

namespace ShipmentFixture {

inline std::shared_ptr<Carretel> reel(const std::string& name)
{
    auto c = std::make_shared<Carretel>();
    c->nome = name;
    c->descr = "Reel 9.0m";
    c->diamExt = 9000;
    c->diamInt = 4000;
    c->largura = 4200;
    c->altSup = 1500;
    c->cap = 300000;
    c->fSegPeso = 1.1;
    c->fSegVol = 1.1;
    c->x = -4;
    c->y = 40;
    c->vx = 595;
    c->vy = 20;
    return c;
}

inline std::shared_ptr<Cesta> basket(const std::string& name)
{
    auto c = std::make_shared<Cesta>();
    c->nome = name;
    c->descr = "Basket 14m";
    c->diamExt = 14000;
    c->diamInt = 6000;
    c->largura = 4000;
    c->cap = 900000;
    c->x = 4;
    c->y = 10;
    c->vx = 1135;
    c->vy = 20;
    return c;
}

inline std::shared_ptr<Carrossel> carousel(const std::string& name)
{
    auto c = std::make_shared<Carrossel>();
    c->nome = name;
    c->descr = "Carousel 24m";
    c->diamExt = 24000;
    c->diamInt = 8000;
    c->largura = 6000;
    c->cap = 2500000;
    c->x = 0;
    c->y = -40;
    c->vx = 1135;
    c->vy = 420;
    return c;
}

// Ship "Seven Seas": reel R1 (group Port), basket B1 (group Starboard), carousel C1
// (no group); outline a simple hull 120 m long.
inline Navio ship(bool withGroups = true)
{
    Navio n;
    n.nome = "Seven Seas";
    n.comp = 120;
    n.largura = 24;
    auto r = reel("R1");
    auto b = basket("B1");
    auto c = carousel("C1");
    // A reel takes its drum dimensions from the reel type mounted on it.
    auto type = std::make_shared<CarretelTipo>();
    type->nome = "Reel 9.0m";
    type->diamExt = 9000;
    type->diamInt = 4000;
    type->largura = 4200;
    type->pCont = 45000;
    type->cap = 300000;
    n.addCarretelTipo(type);
    r->perm.push_back(type);
    r->setCarretelTipo(type);
    n.addContainer(r);
    n.addContainer(b);
    n.addContainer(c);
    if (withGroups) {
        r->setGroup("Port");
        b->setGroup("Starboard");
        ContainerGroup port;
        port.nome = "Port";
        port.cor = 0x0000C0;  // red
        port.membros.push_back(r);
        n.addGroup(&port);
        ContainerGroup stbd;
        stbd.nome = "Starboard";
        stbd.cor = 0x008000;  // green
        stbd.membros.push_back(b);
        n.addGroup(&stbd);
    }
    const double hull[][2] = {{-12, -60}, {12, -60}, {12, 45}, {0, 60}, {-12, 45}, {-12, -60}};
    for (size_t i = 0; i < std::size(hull); ++i)
        n.shape.push_back(Coord{hull[i][0], hull[i][1], i == 0 ? 0 : 1});
    return n;
}

inline Estrutura structure(const std::string& cod, double diamExt, double mbr, double pCheia, double pVazia)
{
    Estrutura e;
    e.cod = cod;
    e.diamExt = diamExt;
    e.diamInt = diamExt * 0.6;
    e.mbr = mbr;
    e.pCheia = pCheia;
    e.pVazia = pVazia;
    return e;
}

// Adds a section to container `cont` of the shipment (structures and tables are
// resolved by the shipment).
inline Tramo* addSection(Carregamento& s, int cont, const Estrutura& est, double comp, int well, int type,
                         const std::string& num)
{
    auto t = std::make_unique<Tramo>();
    Estrutura copy = est;
    t->est = &copy;
    t->cont = cont;
    t->comp = comp;
    t->poco = &s.pocos[static_cast<size_t>(well)];
    t->tipo = &s.tipos[static_cast<size_t>(type)];
    t->num = num;
    return s.addTramo(std::move(t));
}

// The shipment "North Field" on the fixture ship with a few sections per container.
inline std::unique_ptr<Carregamento> shipment(bool withGroups = true)
{
    auto s = std::make_unique<Carregamento>(ship(withGroups));
    s->nome = "North Field";
    const char* wells[] = {"MRL-23", "BUZ-41", "ATP-7", "LL-100"};
    const int colours[] = {0x3050C0, 0xA06020, 0x20A040, 0x8020A0};
    for (int i = 0; i < 4; ++i) {
        s->pocos[static_cast<size_t>(i)].nome = wells[i];
        s->pocos[static_cast<size_t>(i)].cor = colours[i];
    }
    s->tipos[0].nome = "Flowline";
    s->tipos[1].nome = "Riser";
    const Estrutura fl = structure("6in-FL", 250, 1800, 120, 80);
    const Estrutura rs = structure("8in-RS", 350, 2600, 210, 140);
    Tramo* t1 = addSection(*s, 0, fl, 1200, 0, 0, "1");
    t1->fTer = 2;
    t1->fFlan = 1;
    t1->tFlan = 1;
    t1->tTer = 1;
    t1->obs = "Inspect the end fitting";
    Tramo* t2 = addSection(*s, 0, rs, 800, 1, 1, "2");
    t2->fEnrij = 2;
    t2->tEnrij = 1;
    t2->cheia = true;
    addSection(*s, 1, fl, 2500, 2, 0, "3");
    addSection(*s, 1, rs, 1500, 3, 1, "4");
    addSection(*s, 2, fl, 4000, 0, 0, "5");
    return s;
}

// Writes the shipment to `path`; true on success.
inline bool save(Carregamento& s, const QString& path)
{
    XmlDocument doc;
    doc.fileName = path.toStdString();
    return static_cast<bool>(writeShipment(s, doc));
}

}  // namespace ShipmentFixture
