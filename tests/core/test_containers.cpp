/*
 * Checks the basic container classes one behaviour at a time. It covers the defaults of each kind,
 * the section list and the weight it gives, adding several sections at once and mounting a reel
 * type. It also covers rules, groups and group membership by name, and copying a structure record.
 */
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include "SampleData.h"

using namespace sample;

TEST(Containers, NewContainersOfEveryKind)
{
    const std::shared_ptr<Container> all[] = {std::make_shared<Carretel>(), std::make_shared<Cesta>(),
                                              std::make_shared<Carrossel>()};
    int kind = 0;
    for (const auto& c : all) {
        // The array follows kind order: Carretel is 0, Cesta 1 and Carrossel 2.
        EXPECT_EQ(c->tipo, kind++);
        EXPECT_EQ(c->diamExt, 1.0);
        EXPECT_EQ(c->diamInt, 1.0);
        EXPECT_EQ(c->largura, 1.0);
        EXPECT_EQ(c->cap, 1.0);
        EXPECT_EQ(c->fSegPeso, 1.0);
        EXPECT_EQ(c->fSegVol, 1.0);
        EXPECT_EQ(c->vx, 10);
        EXPECT_EQ(c->vy, 10);
        EXPECT_FALSE(c->rule.rule_set);
        EXPECT_FALSE(c->emGrupo);
        EXPECT_EQ(c->group, "");
    }
}

TEST(Containers, SectionListAndWeight)
{
    Estrutura e = structure("E", 200, 100, 1000, 120, 50);
    Cesta a, b;
    a.pCont = 99999;
    a.fSegPeso = 1.1;
    auto t = std::make_unique<Tramo>();
    t->est = &e;
    t->comp = 100;
    t->pAc = 200;
    Tramo* raw = t.get();
    a.addTramo(std::move(t));
    // 100 units of length at 50 each, plus pAc 200, give 5200, scaled by fSegPeso 1.1. pCont's
    // 99999 adds nothing.
    EXPECT_DOUBLE_EQ(figuresOf(a).weight, 1.1 * 5200);
    EXPECT_EQ(a.indexOf(raw), 0);
    EXPECT_EQ(b.indexOf(raw), -1);
    EXPECT_EQ(b.removeTramo(raw), nullptr);  // not there: unchanged
    EXPECT_EQ(a.numTramos(), 1);
    raw->cheia = true;
    // A full section weighs 12200 before the factor.
    EXPECT_DOUBLE_EQ(figuresOf(a).weight, 1.1 * 12200);
    // The removed section comes back as the same object, now owned by the caller.
    auto back = a.removeTramo(raw);
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(figuresOf(a).weight, 0);  // pCont is never part of it
}

// Several sections at once, into an empty container and after others: in order,
// with the empty places of the list left out, and the weight summed over all.
TEST(Containers, SectionsAddedTogether)
{
    Estrutura e = structure("E", 200, 100, 1000, 120, 50);
    // A length of 0 stands for an empty slot in the list.
    const auto list = [&](std::initializer_list<double> lengths) {
        std::vector<std::unique_ptr<Tramo>> out;
        for (double comp : lengths) {
            if (comp == 0) {
                out.push_back(nullptr);
                continue;
            }
            auto t = std::make_unique<Tramo>();
            t->est = &e;
            t->comp = comp;
            out.push_back(std::move(t));
        }
        return out;
    };
    const auto lengths = [](const Container& c) {
        std::vector<double> out;
        for (const auto& t : c.tramos())
            out.push_back(t->comp);
        return out;
    };
    Cesta a;
    a.fSegPeso = 2;
    a.addTramos(list({3, 0, 1, 0}));
    EXPECT_EQ(lengths(a), (std::vector<double>{3, 1}));
    // Lengths 3 and 1 make 4 units at 50 each, times the factor 2, which gives 400.
    EXPECT_DOUBLE_EQ(figuresOf(a).weight, 2 * 50 * 4);
    a.addTramos(list({0, 7}));
    EXPECT_EQ(lengths(a), (std::vector<double>{3, 1, 7}));
    // 3 + 1 + 7 = 11 units, which gives 1100.
    EXPECT_DOUBLE_EQ(figuresOf(a).weight, 2 * 50 * 11);
    a.addTramos(list({0}));
    EXPECT_EQ(a.numTramos(), 3);
    Cesta b;
    b.addTramos(list({0, 0}));
    EXPECT_EQ(b.numTramos(), 0);
    EXPECT_EQ(figuresOf(b).weight, 0);
}

TEST(Containers, MountingAReelType)
{
    Carretel r;
    r.fSegPeso = 2;
    auto t = reelType(4, "Drum 30t", 9000, 4000, 4500, 70000, 30000);
    r.setCarretelTipo(t);
    // The type's figures land in the reel's fields: 30000 in cap, 9000, 4000 and 4500 in the
    // diameters and width, and 70000 in pCont.
    EXPECT_EQ(r.cap, 30000);
    EXPECT_EQ(r.descr, "Drum 30t");
    EXPECT_EQ(r.diamExt, 9000);
    EXPECT_EQ(r.diamInt, 4000);
    EXPECT_EQ(r.largura, 4500);
    EXPECT_EQ(r.pCont, 70000);
    EXPECT_EQ(r.carr, t);
}

TEST(Containers, RulesAndGroups)
{
    Cesta c;
    c.nome = "Aft Basket";
    c.setRule("9000", "Too wide");
    c.setRule("7000", "Too high");
    // The second rule replaces the first.
    EXPECT_EQ(c.rule, (Rule{true, "7000", "Too high"}));
    c.clearRule();
    EXPECT_EQ(c.rule, Rule{});
    c.setGroup("Aft");
    EXPECT_TRUE(c.emGrupo);
    c.setGroup("");
    EXPECT_FALSE(c.emGrupo);

    auto member = std::make_shared<Cesta>();
    member->nome = "AFT BASKET";
    ContainerGroup g;
    g.membros = {member};
    // c is not a member itself, yet it matches the member "AFT BASKET", so membership goes by name
    // and ignores case.
    EXPECT_TRUE(g.contains(&c));
    EXPECT_FALSE(g.contains(nullptr));
}

TEST(Records, StructureCopiesKeepEveryField)
{
    Estrutura e = structure("X", 1, 2, 3, 4, 5);
    // A negative kind is copied unchanged.
    e.tipo = -42;
    Estrutura copy = e;
    EXPECT_EQ(copy, e);
    EXPECT_EQ(copy.tipo, -42);
}
