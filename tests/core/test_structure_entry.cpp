// The rules a structure of the database must keep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SampleData.h"
#include "core/validity/EstruturaCheck.h"

using spoolmar::checkEstrutura;
using spoolmar::EstruturaFault;
using spoolmar::EstruturaField;
using spoolmar::EstruturaProblem;

// Each case changes one or two fields of a structure that passes, then checks the one fault
// checkEstrutura returns, or none.
TEST(EstruturaCheck, FirstFaultInFieldOrder)
{
    // Codes already taken; "fl-6-prd" clashing with "FL-6-PRD" shows that codes are compared
    // without regard to case.
    const std::vector<Estrutura> list = {sample::structure("FL-6-PRD", 245, 152.4, 1800, 83.2, 65),
                                         sample::structure("RS-8", 370, 203.2, 2900, 182.4, 150)};
    const Estrutura good = sample::structure("NEW-1", 200, 100, 1500, 50, 40);
    using P = EstruturaProblem;
    using F = EstruturaField;
    struct Case {
        const char* what;
        Estrutura e;
        // Index in the list of the structure being edited, or -1 for a new one: at 0 it may keep
        // its own code "FL-6-PRD" but not take "RS-8" from index 1.
        int self;
        std::optional<EstruturaFault> fault;
    };
    // Copies good and applies the change, so each case differs from good only in what its lambda
    // sets.
    auto with = [&](auto change) {
        Estrutura e = good;
        change(e);
        return e;
    };
    // Zero inner diameter, zero weights and MBR, and a negative tipo all pass; a zero outer
    // diameter gives OuterNotPositive rather than Negative, and that case zeroes diamInt too so
    // only the outer diameter is at fault.
    const Case cases[] = {
        {"good", good, -1, {}},
        {"empty code", with([](Estrutura& e) { e.cod = ""; }), -1, EstruturaFault{P::EmptyCode, F::Cod}},
        {"blank code", with([](Estrutura& e) { e.cod = " \t"; }), -1, EstruturaFault{P::EmptyCode, F::Cod}},
        {"code taken, other case", with([](Estrutura& e) { e.cod = "fl-6-prd"; }), -1,
         EstruturaFault{P::CodeTaken, F::Cod}},
        {"own code when edited", with([](Estrutura& e) { e.cod = "fl-6-prd"; }), 0, {}},
        {"another's code when edited", with([](Estrutura& e) { e.cod = "rs-8"; }), 0,
         EstruturaFault{P::CodeTaken, F::Cod}},
        {"negative outer", with([](Estrutura& e) { e.diamExt = -1; }), -1, EstruturaFault{P::Negative, F::DiamExt}},
        {"zero outer", with([](Estrutura& e) { e.diamExt = 0; e.diamInt = 0; }), -1,
         EstruturaFault{P::OuterNotPositive, F::DiamExt}},
        {"negative inner", with([](Estrutura& e) { e.diamInt = -0.5; }), -1, EstruturaFault{P::Negative, F::DiamInt}},
        {"inner equal to outer", with([](Estrutura& e) { e.diamInt = 200; }), -1,
         EstruturaFault{P::InnerNotBelowOuter, F::DiamInt}},
        {"inner above outer", with([](Estrutura& e) { e.diamInt = 250; }), -1,
         EstruturaFault{P::InnerNotBelowOuter, F::DiamInt}},
        {"no bore", with([](Estrutura& e) { e.diamInt = 0; }), -1, {}},
        {"negative MBR", with([](Estrutura& e) { e.mbr = -1; }), -1, EstruturaFault{P::Negative, F::Mbr}},
        {"negative full", with([](Estrutura& e) { e.pCheia = -1; }), -1, EstruturaFault{P::Negative, F::PCheia}},
        {"negative empty", with([](Estrutura& e) { e.pVazia = -1; }), -1, EstruturaFault{P::Negative, F::PVazia}},
        {"negative full in water", with([](Estrutura& e) { e.pCheiaAg = -1e-9; }), -1,
         EstruturaFault{P::Negative, F::PCheiaAg}},
        {"negative empty in water", with([](Estrutura& e) { e.pVaziaAg = -2; }), -1,
         EstruturaFault{P::Negative, F::PVaziaAg}},
        {"zero weights and MBR", with([](Estrutura& e) { e.mbr = e.pCheia = e.pVazia = e.pCheiaAg = e.pVaziaAg = 0; }),
         -1, {}},
        {"negative type is carried", with([](Estrutura& e) { e.tipo = -4; }), -1, {}},
        {"two faults: the first field's", with([](Estrutura& e) { e.cod = ""; e.pVazia = -1; }), -1,
         EstruturaFault{P::EmptyCode, F::Cod}},
    };
    // c.what names the failing case in the output.
    for (const Case& c : cases)
        EXPECT_EQ(checkEstrutura(c.e, list, c.self), c.fault) << c.what;
}
