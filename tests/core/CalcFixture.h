#pragma once
#include <deque>
#include <memory>
#include <string>

#include "core/calc/FillCalculation.h"
#include "core/calc/FillDrawing.h"
#include "core/calc/ShipmentFigures.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"

// Structures and wells that outlive the sections put on a test container.
struct CalcLoad {
    std::deque<Estrutura> structures;
    std::deque<Poco> wells;

    Estrutura* structure(const std::string& cod, double diamExt, double mbr = 0)
    {
        Estrutura e;
        e.cod = cod;
        e.diamExt = diamExt;
        e.diamInt = diamExt / 2;
        e.mbr = mbr;
        e.pVazia = 10;
        e.pCheia = 20;
        structures.push_back(e);
        return &structures.back();
    }

    Poco* well(int cor)
    {
        Poco p;
        p.id = static_cast<int>(wells.size());
        p.cor = cor;
        p.nome = "W" + std::to_string(p.id);
        wells.push_back(p);
        return &wells.back();
    }

    static Tramo* add(Container& c, Estrutura* est, double comp, int fLaps = 0, int tLaps = 0,
                      Poco* poco = nullptr)
    {
        auto t = std::make_unique<Tramo>();
        t->est = est;
        t->comp = comp;
        t->fLaps = fLaps;
        t->tLaps = tLaps;
        t->poco = poco;
        Tramo* raw = t.get();
        c.addTramo(std::move(t));
        return raw;
    }
};

// A new container of the kind code (kReel, kBasket, kCarousel).
inline std::unique_ptr<Container> newContainer(int kind)
{
    if (kind == kReel)
        return std::make_unique<Carretel>();
    if (kind == kBasket)
        return std::make_unique<Cesta>();
    return std::make_unique<Carrossel>();
}

// The container's fill calculation, as its page runs it.
inline spoolmar::FillResult fillOf(const Container& c)
{
    return spoolmar::calculateFill(spoolmar::inputsOf(c), spoolmar::sectionInputsOf(c));
}

// The container's figures as every reader shows them.
inline spoolmar::ContainerFigures figuresOf(const Container& c) { return spoolmar::containerFigures(c); }

// The stored bend test of a section of the container.
inline bool bentIn(const Container& c, const Tramo* t) { return figuresOf(c).isBent(c.indexOf(t)); }

// The container drawn as its page draws it, handing back the picture's frame.
inline spoolmar::FillLayout drawn(const Container& c, Canvas& canvas, const spoolmar::DrawArea& area)
{
    return spoolmar::drawFill(c, fillOf(c), canvas, area);
}
